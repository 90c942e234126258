<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- The order was stored (sent to the kitchen). -->
<xsl:template match="a">
  <StoreCheck Table="{Order/@orderName}" Situation="{@Situation}" Sum="{format-number(Order/@orderSum div 100,'0.00','money')}" DateOpen="{substring-before(Order/@openTime,'T')}" TimeOpen="{substring-after(Order/@openTime,'T')}" Guests="{count(Order/Guests/*)}">
    <xsl:if test="/a/Session/PrintCheck[@bill='1']">
      <xsl:attribute name="Precheck">1</xsl:attribute>
    </xsl:if>
    <Sysparams>
      <xsl:apply-templates select="/" mode="SysParamsCommon"/>
      <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
    </Sysparams>
    <Waiter><xsl:apply-templates select="Order/Waiter"/></Waiter>
    <xsl:if test="ChangeLog/Item/Oper[@id=416][last()]/../Manager">
      <Superlogin><xsl:apply-templates select="ChangeLog/Item/Oper[@id=416][last()]/../Manager" mode="Waiter"/></Superlogin>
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
  </StoreCheck>
</xsl:template>
</xsl:stylesheet>
