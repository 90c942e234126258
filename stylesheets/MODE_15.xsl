<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- A pre-check was printed. -->
<xsl:template match="a">
  <Precheck Table="{Order/@orderName}" SerialNumber="{Order/@seqNumber}" Situation="{@Situation}" Sum="{format-number(Order/@orderSum div 100,'0.00','money')}" DateOpen="{substring-before(Order/@openTime,'T')}" TimeOpen="{substring-after(Order/@openTime,'T')}" Guests="{count(Order/Guests/*)}">
    <Sysparams>
      <xsl:apply-templates select="/" mode="SysParamsCommon"/>
      <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
    </Sysparams>
    <Waiter><xsl:apply-templates select="Order/Waiter"/></Waiter>
    <xsl:if test="/a/ChangeLog/*[last()]/Manager">
      <Superlogin><xsl:apply-templates select="/a/ChangeLog/*[last()]/Manager" mode="Waiter"/></Superlogin>
    </xsl:if>
    <CheckLines>
      <xsl:apply-templates select="/a/Session/*[name()='Dish' or name()='Combo']"><xsl:sort select="ID"/></xsl:apply-templates>
    </CheckLines>
    <discounts>
      <xsl:apply-templates select="/a/Session/Discount"/>
      <xsl:apply-templates select="/a/Session/Dish/Discount"/>
    </discounts>
    <PayLines><xsl:apply-templates select="/a/Session/PrintCheck[@deleted!='1']/Pay | /a/Session/Prepay[@deleted!='1']"/></PayLines>
  </Precheck>
</xsl:template>
</xsl:stylesheet>
