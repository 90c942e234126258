<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- The bill is calculated; nothing once the order is finished. -->
<xsl:template match="a">
  <xsl:if test="Order/@finished != '1'">
    <CalcCheck Table="{Order/@orderName}" Situation="{@Situation}" Sum="{format-number(Order/@orderSum div 100,'0.00','money')}">
      <xsl:if test="/a/Session/PrintCheck[@bill='1']">
        <xsl:attribute name="Precheck">1</xsl:attribute>
      </xsl:if>
      <xsl:if test="not((ChangeLog/*/Oper[@id='472']/..)[last()]/@number &lt; ChangeLog/*[@changed='1' or @new='1' or @deleted='1'][last()]/@number)">
        <xsl:attribute name="checknull">1</xsl:attribute>
      </xsl:if>
      <Sysparams>
        <xsl:apply-templates select="/" mode="SysParamsCommon"/>
        <xsl:attribute name="DateOpen"><xsl:value-of select="substring-before(Order/@openTime,'T')"/></xsl:attribute>
        <xsl:attribute name="TimeOpen"><xsl:value-of select="substring-after(Order/@openTime,'T')"/></xsl:attribute>
        <xsl:attribute name="Guests"><xsl:value-of select="count(Order/Guests/*)"/></xsl:attribute>
        <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
      </Sysparams>
      <Waiter><xsl:apply-templates select="Order/Waiter"/></Waiter>
      <xsl:if test="/a/ChangeLog/*[last()]/Manager">
        <Superlogin><xsl:apply-templates select="/a/ChangeLog/*[last()]/Manager" mode="Waiter"/></Superlogin>
      </xsl:if>
      <CheckLines>
        <xsl:apply-templates select="/a/Session/*[name()='Dish' or name()='Combo']"><xsl:sort select="ID"/></xsl:apply-templates>
        <xsl:apply-templates select="/a/ChangeLog/*[last()][@deleted='1'][name()='Dish' or name()='Combo']"><xsl:with-param name="deleted" select="2"/></xsl:apply-templates>
      </CheckLines>
      <discounts>
        <xsl:apply-templates select="/a/Session/Discount"/>
        <xsl:apply-templates select="/a/Session/Dish/Discount"/>
      </discounts>
      <PayLines><xsl:apply-templates select="/a/Session/PrintCheck[@deleted!='1']/Pay | /a/Session/Prepay[@deleted!='1']"/></PayLines>
    </CalcCheck>
  </xsl:if>
</xsl:template>
</xsl:stylesheet>
