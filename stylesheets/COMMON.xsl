<!-- Templates shared by every situation title. This block is inserted in
     place of the situation stylesheet's placeholder line, so its elements
     become top-level declarations there and use that root's xsl prefix. -->
<xsl:output method="xml" encoding="UTF-8"/>
<xsl:decimal-format name="money" decimal-separator="." grouping-separator=" "/>
<xsl:decimal-format name="quantity" decimal-separator="." grouping-separator=" "/>

<!-- What the line template asks of the whole document or the whole order,
     found once per document instead of once per line: the change records by
     the line they concern, the voids by the element they stand in, the last
     record of each change log, the lines deleted by such a record, and
     whether an order is a purchase. Like the paths they stand for, they see
     the previous document in PrevXML too. -->
<xsl:key name="ChangesOfLine" match="*/ChangeLog/*" use="@line_guid"/>
<xsl:key name="VoidsIn" match="Void" use="generate-id(..)"/>
<xsl:variable name="LastChanges" select="/*//ChangeLog/*[last()]"/>
<xsl:variable name="LinesDeletedLast" select="//ChangeLog/*[last()][@deleted='1']/@line_guid"/>
<xsl:variable name="PurchaseOrder" select="/*//Order/@purchase='1'"/>

<!-- A modifier added several times is shown as that many entries of one. -->
<xsl:template name="ModiLoop">
  <xsl:param name="node"/>
  <xsl:param name="index" select="1"/>
  <xsl:param name="total" select="1"/>
  <Modifier Name="{$node/@name}" Qnt="1">
    <xsl:if test="$node/@price">
      <xsl:attribute name="Price"><xsl:value-of select="format-number($node/@price div 100,'0.00','money')"/></xsl:attribute>
    </xsl:if>
  </Modifier>
  <xsl:if test="$index &lt; $total">
    <xsl:call-template name="ModiLoop">
      <xsl:with-param name="node" select="$node"/>
      <xsl:with-param name="index" select="$index + 1"/>
      <xsl:with-param name="total" select="$total"/>
    </xsl:call-template>
  </xsl:if>
</xsl:template>

<xsl:template match="Modi">
  <xsl:call-template name="ModiLoop">
    <xsl:with-param name="node" select="."/>
    <xsl:with-param name="total" select="./@count"/>
  </xsl:call-template>
</xsl:template>

<!-- The price attribute only marks a priced consumable; its amount is shown. -->
<xsl:template match="Consum">
  <Modifier Name="{@name}" Qnt="1">
    <xsl:if test="@price">
      <xsl:attribute name="Price"><xsl:value-of select="format-number(@amount div 100,'0.00','money')"/></xsl:attribute>
    </xsl:if>
  </Modifier>
</xsl:template>

<!-- A discount given on a line carries the line's name in front of its own. -->
<xsl:template match="Discount">
  <discount>
    <xsl:attribute name="Name">
      <xsl:choose>
        <xsl:when test="../@quantity"><xsl:value-of select="../@name"/>: <xsl:value-of select="@name"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="@name"/></xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
    <xsl:attribute name="Code"><xsl:value-of select="@code"/></xsl:attribute>
    <xsl:attribute name="Sum"><xsl:value-of select="format-number(@amount div 100, '0.00', 'money')"/></xsl:attribute>
    <xsl:attribute name="BaseSum"><xsl:value-of select="format-number(@amount div 100, '0.00', 'money')"/></xsl:attribute>
    <xsl:if test="@cardCode">
      <xsl:attribute name="Card"><xsl:value-of select="@cardCode"/></xsl:attribute>
      <xsl:attribute name="InterfaceCode"><xsl:value-of select="Interface/@code"/></xsl:attribute>
    </xsl:if>
  </discount>
</xsl:template>

<!-- One order line, followed by a Delete entry when its quantity went down.
     A line written from a deleting change record is passed deleted != 0. -->
<xsl:template match="Dish | Combo | Component">
  <xsl:param name="deleted" select="0"/>
  <xsl:variable name="qnt">
    <xsl:choose>
      <xsl:when test="$PurchaseOrder"><xsl:value-of select="-@quantity"/></xsl:when>
      <xsl:when test="name()='Component'"><xsl:value-of select="@count * ../@quantity"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="@quantity"/></xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:if test="(($qnt != 0) or (/*[@Situation=14]) or key('ChangesOfLine', @line_guid)) and not (($qnt = 0) and (current()/@line_guid=$LinesDeletedLast))">
    <xsl:variable name="ChangedQnt">
      <xsl:choose>
        <xsl:when test="$deleted = 0"><xsl:value-of select="$LastChanges[@line_guid=current()/@line_guid]/@newvalue - $LastChanges[@line_guid=current()/@line_guid]/@oldvalue"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="number(concat('-', $qnt))"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="LineName">
      <xsl:choose>
        <xsl:when test="name()='Component'">Dish</xsl:when>
        <xsl:otherwise>CheckLine</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:element name="{$LineName}">
      <xsl:attribute name="Code"><xsl:value-of select="@code"/></xsl:attribute>
      <xsl:attribute name="Name"><xsl:value-of select="@name"/></xsl:attribute>
      <xsl:attribute name="Price">
        <xsl:call-template name="DishPrice">
          <xsl:with-param name="nodes" select="Modi[@price]"/>
          <xsl:with-param name="DishPrice" select="@price"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:attribute name="Qnt"><xsl:value-of select="format-number($qnt div 1000, '0.000', 'quantity')"/></xsl:attribute>
      <xsl:attribute name="DishUNI"><xsl:value-of select="@uni"/></xsl:attribute>
      <xsl:if test="../@printed">
        <xsl:attribute name="Store"><xsl:value-of select="../@printed"/></xsl:attribute>
      </xsl:if>
      <xsl:if test="(sum(Void/@quantity) or sum(key('VoidsIn', generate-id(..))/@quantity)) and key('ChangesOfLine', @line_guid)">
        <xsl:attribute name="Void"><xsl:value-of select="format-number((sum(Void/@quantity) + sum(key('VoidsIn', generate-id(..))/@quantity)) div 1000, '0.000', 'quantity')"/></xsl:attribute>
      </xsl:if>
      <xsl:attribute name="New"><xsl:value-of select="count($LastChanges[@new='1' and @uni=current()/@uni])"/></xsl:attribute>
      <xsl:if test="$deleted != 0">
        <xsl:attribute name="Qnt">0.000</xsl:attribute>
      </xsl:if>
      <xsl:if test="$ChangedQnt &lt; 0">
        <xsl:attribute name="Changed">2</xsl:attribute>
      </xsl:if>
      <xsl:if test="($ChangedQnt &gt; 0) and $LastChanges[@line_guid=current()/@line_guid and (@changed='1' or @new='1')]">
        <xsl:attribute name="Changed">1</xsl:attribute>
      </xsl:if>
      <xsl:if test="(name()!='Combo' and (Modi)) or (Consum)">
        <Modifiers><xsl:apply-templates select="Modi | Consum"/></Modifiers>
      </xsl:if>
      <xsl:if test="name()='Combo'">
        <ComboItems>
          <xsl:apply-templates select="Component">
            <xsl:with-param name="deleted" select="$deleted"/>
          </xsl:apply-templates>
        </ComboItems>
      </xsl:if>
    </xsl:element>
    <xsl:if test="$ChangedQnt &lt; 0">
      <Delete Code="{@code}" Name="{@name}">
        <xsl:if test="@price">
          <xsl:attribute name="Price"><xsl:value-of select="format-number(@price div 100,'0.00','money')"/></xsl:attribute>
        </xsl:if>
        <xsl:attribute name="Qnt"><xsl:value-of select="format-number($ChangedQnt div 1000, '0.000', 'quantity')"/></xsl:attribute>
        <xsl:if test="name()='Combo'">
          <ComboItems><xsl:apply-templates select="Component"/></ComboItems>
        </xsl:if>
      </Delete>
    </xsl:if>
  </xsl:if>
</xsl:template>

<xsl:template match="Pay">
  <Pay Name="{@name}" Sum="{format-number(@amount div 100,'0.00','money')}">
    <xsl:if test="@cardCode">
      <xsl:attribute name="Card"><xsl:value-of select="@cardCode"/></xsl:attribute>
      <xsl:attribute name="InterfaceCode"><xsl:value-of select="Interface/@code"/></xsl:attribute>
    </xsl:if>
  </Pay>
</xsl:template>

<xsl:template match="Prepay">
  <PrePay Name="{@name}" Sum="{format-number(@amount div 100,'0.00','money')}">
    <xsl:if test="@cardCode">
      <xsl:attribute name="Card"><xsl:value-of select="@cardCode"/></xsl:attribute>
      <xsl:attribute name="InterfaceCode"><xsl:value-of select="Interface/@code"/></xsl:attribute>
    </xsl:if>
  </PrePay>
</xsl:template>

<!-- Employee attributes on the element being written. With several persons
     selected, each overwrites the last, so the last in document order stays. -->
<xsl:template match="Waiter">
  <xsl:attribute name="Code"><xsl:value-of select="@code"/></xsl:attribute>
  <xsl:attribute name="Name"><xsl:value-of select="@name"/></xsl:attribute>
  <xsl:attribute name="Ptype"><xsl:value-of select="Role/@name"/></xsl:attribute>
</xsl:template>

<xsl:template match="*" mode="Waiter">
  <xsl:attribute name="Code"><xsl:value-of select="@code"/></xsl:attribute>
  <xsl:attribute name="Name"><xsl:value-of select="@name"/></xsl:attribute>
  <xsl:attribute name="Ptype"><xsl:value-of select="Role/@name"/></xsl:attribute>
</xsl:template>

<!-- Unit price plus count times price of every priced modifier. -->
<xsl:template name="DishPrice">
  <xsl:param name="nodes"/>
  <xsl:param name="DishPrice" select="0"/>
  <xsl:variable name="current" select="$nodes[1]"/>
  <xsl:choose>
    <xsl:when test="$current">
      <xsl:call-template name="DishPrice">
        <xsl:with-param name="nodes" select="$nodes[position() &gt; 1]"/>
        <xsl:with-param name="DishPrice" select="$DishPrice + $current/@count * $current/@price"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise><xsl:value-of select="format-number($DishPrice div 100,'0.00','money')"/></xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- Station and restaurant of the event; applied to the document root. -->
<xsl:template match="*" mode="SysParamsCommon">
  <xsl:attribute name="RestCode"><xsl:value-of select="@RestCode"/></xsl:attribute>
  <xsl:attribute name="Time"><xsl:value-of select="@DateTime"/></xsl:attribute>
  <xsl:attribute name="UnitNum"><xsl:value-of select="Station/@code"/></xsl:attribute>
  <xsl:attribute name="UnitName"><xsl:value-of select="Station/@name"/></xsl:attribute>
</xsl:template>
