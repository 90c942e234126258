<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- A new order; not when the station has just left an order (situation 9). -->
<xsl:template match="a">
  <xsl:if test="not(Order/@finished = '1') and (PrevXML/a/@Situation!='9')">
    <NewOrder>
      <xsl:apply-templates select="/" mode="SysParamsCommon"/>
      <xsl:attribute name="Table"><xsl:value-of select="Order/@orderName"/></xsl:attribute>
      <xsl:attribute name="DateOpen"><xsl:value-of select="substring-before(Order/@openTime,'T')"/></xsl:attribute>
      <xsl:attribute name="TimeOpen"><xsl:value-of select="substring-after(Order/@openTime,'T')"/></xsl:attribute>
      <xsl:attribute name="Situation"><xsl:value-of select="@Situation"/></xsl:attribute>
      <xsl:attribute name="Guests"><xsl:value-of select="count(Order/Guests/*)"/></xsl:attribute>
      <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
      <Waiter><xsl:apply-templates select="Order/Waiter"/></Waiter>
    </NewOrder>
  </xsl:if>
</xsl:template>
</xsl:stylesheet>
