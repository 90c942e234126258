<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- Lines moved from one order to another. -->
<xsl:template match="a">
  <OrderTransfer FromTable="{FromOrder/@orderName}" ToTable="{ToOrder/@orderName}" Situation="{@Situation}">
    <xsl:apply-templates select="/" mode="SysParamsCommon"/>
    <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
    <xsl:if test="ChangeLog/Item/Oper[@id=229][last()]/../Manager">
      <Superlogin><xsl:apply-templates select="ChangeLog/Item/Oper[@id=229][last()]/../Manager" mode="Waiter"/></Superlogin>
    </xsl:if>
    <FromWaiter><xsl:apply-templates select="FromOrder/Waiter"/></FromWaiter>
    <Towaiter><xsl:apply-templates select="ToOrder/Waiter"/></Towaiter>
    <CheckLines>
      <xsl:apply-templates select="/a/Session/*[name()='Dish' or name()='Combo']"><xsl:sort select="ID"/></xsl:apply-templates>
    </CheckLines>
  </OrderTransfer>
</xsl:template>
</xsl:stylesheet>
