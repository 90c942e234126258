<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!-- Back-office record of one cash-station event for the ZAV video system.
     One field per element, values as text; money in units with '#.00',
     quantities in units with '#.000', some fields copied as they stand. -->
<xsl:output method="xml" encoding="UTF-8"/>
<xsl:decimal-format name="money" decimal-separator="." grouping-separator=" "/>
<xsl:decimal-format name="quantity" decimal-separator="." grouping-separator=" "/>
<!-- Asked once per document, not once per line; the previous document in
     PrevXML counts too. -->
<xsl:variable name="PurchaseOrder" select="/*//Order/@purchase='1'"/>

<xsl:template match="a">
  <Document item_code="{@Situation}" item_name="{@name}" guid="{@guid}">
    <xsl:if test="Item/RefItem/@name">
      <Comment><xsl:value-of select="Item/RefItem/@name"/></Comment>
    </xsl:if>
    <SysParams>
      <rest_code><xsl:value-of select="@RestCode"/></rest_code>
      <unit_code><xsl:value-of select="Station/@code"/></unit_code>
      <server_name><xsl:value-of select="Server/@NetName"/></server_name>
      <transaction_time><xsl:value-of select="@DateTime"/></transaction_time>
      <shift_date><xsl:value-of select="@ShiftDate"/></shift_date>
      <shift_num><xsl:value-of select="@ShiftNum"/></shift_num>
      <xsl:if test="Waiter">
        <LoginPerson><xsl:apply-templates select="Waiter" mode="Employee"/></LoginPerson>
      </xsl:if>
    </SysParams>
    <!-- The groups after Order read absolute paths: an order and its transfer
         target list the same lines, discounts, payments and checks. -->
    <xsl:for-each select="Order | ToOrder">
      <Order><xsl:apply-templates select="." mode="Order"/></Order>
      <CheckLines>
        <xsl:apply-templates select="/a/Session/*[name()='Dish' or name()='Combo']">
          <xsl:sort select="ID"/>
        </xsl:apply-templates>
        <xsl:if test="/a/@Situation='8'">
          <xsl:apply-templates select="/a/Item/Session/Dish | /a/Item/Session/Combo">
            <xsl:sort select="ID"/>
          </xsl:apply-templates>
        </xsl:if>
      </CheckLines>
      <Discounts><xsl:apply-templates select="/a/Session/Discount"/></Discounts>
      <xsl:if test="/a/Session/Pay[@deleted!='1']">
        <PayLines><xsl:apply-templates select="/a/Session/PrintCheck[@deleted!='1']/Pay"/></PayLines>
      </xsl:if>
      <xsl:for-each select="../Session/PrintCheck[@uni=../../Item/@uni]">
        <Check><xsl:apply-templates select="."/></Check>
      </xsl:for-each>
    </xsl:for-each>
    <xsl:if test="FromOrder">
      <FromOrder><xsl:apply-templates select="FromOrder" mode="Order"/></FromOrder>
    </xsl:if>
    <xsl:for-each select="/a/ChangeLog/*[last()]">
      <ChangedItem>
        <guid><xsl:value-of select="@guid"/></guid>
        <xsl:if test="@new">
          <new><xsl:value-of select="@new"/></new>
        </xsl:if>
        <xsl:if test="@changed">
          <changed><xsl:value-of select="@changed"/></changed>
        </xsl:if>
        <xsl:if test="@deleted='1'">
          <deleted><xsl:value-of select="@deleted"/></deleted>
        </xsl:if>
        <xsl:if test="@changed!='0'">
          <oldvalue><xsl:value-of select="@OldStrValue"/></oldvalue>
          <newvalue><xsl:value-of select="@NewStrValue"/></newvalue>
        </xsl:if>
        <oper_guid><xsl:value-of select="Oper/@guid"/></oper_guid>
        <oper_code><xsl:value-of select="Oper/@id"/></oper_code>
        <oper_name><xsl:value-of select="Oper/@name"/></oper_name>
        <xsl:if test="Manager">
          <Manager><xsl:apply-templates select="Manager" mode="Employee"/></Manager>
        </xsl:if>
        <!-- Operation 256 brings the record before the last along. -->
        <Item>
          <xsl:apply-templates select="."/>
          <xsl:if test="Oper/@id='256'">
            <xsl:apply-templates select="/a/ChangeLog/*[position()=last()-1]"/>
          </xsl:if>
        </Item>
      </ChangedItem>
    </xsl:for-each>
  </Document>
</xsl:template>

<xsl:template match="*" mode="Employee">
  <item_code><xsl:value-of select="@code"/></item_code>
  <item_name><xsl:value-of select="@name"/></item_name>
  <ptype><xsl:value-of select="Role/@name"/></ptype>
</xsl:template>

<xsl:template match="*" mode="Order">
  <item_code><xsl:value-of select="@seqNumber"/></item_code>
  <item_name><xsl:value-of select="@orderName"/></item_name>
  <guid><xsl:value-of select="@guid"/></guid>
  <item_total><xsl:value-of select="@orderSum"/></item_total>
  <transaction_time><xsl:value-of select="@openTime"/></transaction_time>
  <order_type>
    <item_code><xsl:value-of select="OrderType/@code"/></item_code>
    <item_name><xsl:value-of select="OrderType/@name"/></item_name>
  </order_type>
  <Guests>
    <xsl:for-each select="Guests/Guest">
      <Guest>
        <item_seat><xsl:number/></item_seat>
        <item_name><xsl:value-of select="@guestLabel"/></item_name>
        <xsl:call-template name="CardFields"/>
      </Guest>
    </xsl:for-each>
  </Guests>
  <Waiter><xsl:apply-templates select="Waiter" mode="Employee"/></Waiter>
</xsl:template>

<xsl:template name="CardFields">
  <xsl:if test="@cardCode">
    <card_code><xsl:value-of select="@cardCode"/></card_code>
    <interface_code><xsl:value-of select="Interface/@code"/></interface_code>
  </xsl:if>
</xsl:template>

<!-- Modifiers, discounts and voids of a dish or a component, each list only
     when the line has entries for it. -->
<xsl:template name="LineLists">
  <xsl:if test="Modi">
    <Modifiers><xsl:apply-templates select="Modi"/></Modifiers>
  </xsl:if>
  <xsl:if test="Discount">
    <Discounts><xsl:apply-templates select="Discount"/></Discounts>
  </xsl:if>
  <xsl:if test="Void">
    <Voids><xsl:apply-templates select="Void"/></Voids>
  </xsl:if>
</xsl:template>

<xsl:template match="Dish">
  <CheckLine>
    <item_code><xsl:value-of select="@code"/></item_code>
    <item_name><xsl:value-of select="@name"/></item_name>
    <guid><xsl:value-of select="@guid"/></guid>
    <item_price><xsl:value-of select="format-number(@price div 100,'#.00','money')"/></item_price>
    <item_count>
      <xsl:if test="$PurchaseOrder">
        <xsl:text>-</xsl:text>
      </xsl:if>
      <xsl:value-of select="format-number(@quantity div 1000,'#.000','quantity')"/>
    </item_count>
    <item_seat><xsl:value-of select="@seat"/></item_seat>
    <xsl:if test="../@printed">
      <printed><xsl:value-of select="../@printed"/></printed>
    </xsl:if>
    <kds_state><xsl:value-of select="@kdsstate"/></kds_state>
    <xsl:call-template name="LineLists"/>
  </CheckLine>
</xsl:template>

<xsl:template match="Combo">
  <CheckLine>
    <item_code><xsl:value-of select="@code"/></item_code>
    <item_name><xsl:value-of select="@name"/></item_name>
    <guid><xsl:value-of select="@guid"/></guid>
    <item_price><xsl:value-of select="format-number(@price div 100,'#.00','money')"/></item_price>
    <item_count><xsl:value-of select="format-number(@quantity div 1000,'#.000','quantity')"/></item_count>
    <item_seat><xsl:value-of select="@seat"/></item_seat>
    <printed><xsl:value-of select="../@printed"/></printed>
    <!-- A number is true unless it is zero or NaN. -->
    <xsl:if test="sum(Void/@quantity)">
      <Void><xsl:value-of select="format-number(sum(Void/@quantity) div 1000,'#.000','quantity')"/></Void>
    </xsl:if>
    <ComboItems><xsl:apply-templates select="Component"/></ComboItems>
  </CheckLine>
</xsl:template>

<xsl:template match="Component">
  <Dish>
    <item_code><xsl:value-of select="@code"/></item_code>
    <item_name><xsl:value-of select="@name"/></item_name>
    <guid><xsl:value-of select="@guid"/></guid>
    <item_count><xsl:value-of select="@count - (sum(Void/@quantity) div 1000)"/></item_count>
    <item_price><xsl:value-of select="format-number(@price div 100,'#.00','money')"/></item_price>
    <kds_state><xsl:value-of select="@kdsstate"/></kds_state>
    <xsl:call-template name="LineLists"/>
  </Dish>
</xsl:template>

<xsl:template match="Modi">
  <Modifier>
    <item_code><xsl:value-of select="@code"/></item_code>
    <item_name><xsl:value-of select="@name"/></item_name>
    <guid><xsl:value-of select="@guid"/></guid>
    <item_count><xsl:value-of select="@count"/></item_count>
    <xsl:if test="@price">
      <item_price><xsl:value-of select="format-number(@price div 100,'#.00','money')"/></item_price>
    </xsl:if>
  </Modifier>
</xsl:template>

<xsl:template match="Discount">
  <Discount>
    <item_code><xsl:value-of select="@code"/></item_code>
    <item_name><xsl:value-of select="@name"/></item_name>
    <guid><xsl:value-of select="@guid"/></guid>
    <item_total><xsl:value-of select="format-number(@amount div 100,'#.00','money')"/></item_total>
    <item_seat><xsl:value-of select="@seat"/></item_seat>
    <xsl:call-template name="CardFields"/>
  </Discount>
</xsl:template>

<xsl:template match="Void">
  <Void>
    <Cashier><xsl:apply-templates select="Author" mode="Employee"/></Cashier>
    <item_code><xsl:value-of select="@code"/></item_code>
    <item_name><xsl:value-of select="@name"/></item_name>
    <guid><xsl:value-of select="@guid"/></guid>
    <item_count><xsl:value-of select="format-number(@quantity div 1000,'#.000','quantity')"/></item_count>
    <item_total><xsl:value-of select="format-number(@amount div 100,'#.00','money')"/></item_total>
    <transaction_time><xsl:value-of select="@dateTime"/></transaction_time>
  </Void>
</xsl:template>

<xsl:template match="Pay">
  <Pay>
    <item_code><xsl:value-of select="@code"/></item_code>
    <item_name><xsl:value-of select="@name"/></item_name>
    <guid><xsl:value-of select="@guid"/></guid>
    <item_total><xsl:value-of select="format-number(@amount div 100,'#.00','money')"/></item_total>
    <xsl:call-template name="CardFields"/>
  </Pay>
</xsl:template>

<!-- A check writes its fields into the element being written: Check, or
     Item of ChangedItem. -->
<xsl:template match="PrintCheck">
  <check_number><xsl:value-of select="@CheckNum"/></check_number>
  <guid><xsl:value-of select="@guid"/></guid>
  <item_total><xsl:value-of select="format-number(@amount div 100,'#.00','money')"/></item_total>
  <item_seat><xsl:value-of select="@seat"/></item_seat>
  <xsl:if test="@printTime">
    <transaction_time><xsl:value-of select="@printTime"/></transaction_time>
  </xsl:if>
  <xsl:if test="@startTime">
    <start_time><xsl:value-of select="@startTime"/></start_time>
  </xsl:if>
  <xsl:if test="@billTime">
    <bill_time><xsl:value-of select="@billTime"/></bill_time>
  </xsl:if>
  <xsl:if test="@deleteTime">
    <delete_time><xsl:value-of select="@deleteTime"/></delete_time>
  </xsl:if>
  <Cashier>
    <xsl:choose>
      <xsl:when test="DeleteManager">
        <xsl:apply-templates select="DeleteManager" mode="Employee"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:apply-templates select="Author" mode="Employee"/>
      </xsl:otherwise>
    </xsl:choose>
  </Cashier>
</xsl:template>

</xsl:stylesheet>
