<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- Правило экрана: служебные экраны не показываются, как и переход из
     редактора заказа (7, 40) к выбору заказа или главному меню (14, 19). -->
<xsl:template match="a">
  <xsl:if test="Item/Form/@id!=0 and Item/Form/@id!=1 and Item/Form/@id!=7 and Item/Form/@id!=10 and Item/Form/@id!=11 and Item/Form/@id!=35 and Item/Form/@id!=36 and Item/Form/@id!=40 and Item/Form/@id!=68 and Item/Form/@id!=69 and Item/Form/@id!=80 and not((Item/Form/@id=14 or Item/Form/@id=19) and (Item/PrevForm/@id=7 or Item/PrevForm/@id=40))">
    <Report Situation="{@Situation}">
      <xsl:apply-templates select="/" mode="SysParamsCommon"/>
      <xsl:attribute name="Name"><xsl:value-of select="Item/Form/@name"/></xsl:attribute>
      <xsl:if test="Item/Oper/@name">
        <xsl:attribute name="Name"><xsl:value-of select="Item/Oper/@name"/></xsl:attribute>
      </xsl:if>
      <xsl:attribute name="Table"><xsl:value-of select="Order/@orderName"/></xsl:attribute>
      <xsl:if test="Order/@orderSum">
        <xsl:attribute name="Sum"><xsl:value-of select="format-number(Order/@orderSum div 100,'0.00','money')"/></xsl:attribute>
      </xsl:if>
      <xsl:attribute name="DateOpen"><xsl:value-of select="substring-before(Order/@openTime,'T')"/></xsl:attribute>
      <xsl:attribute name="TimeOpen"><xsl:value-of select="substring-after(Order/@openTime,'T')"/></xsl:attribute>
      <xsl:attribute name="Guests"><xsl:value-of select="count(Order/Guests/*)"/></xsl:attribute>
      <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
    </Report>
  </xsl:if>
</xsl:template>
</xsl:stylesheet>
