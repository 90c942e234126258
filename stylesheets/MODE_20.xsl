<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- Order attributes changed under operation 446: a new waiter or table is
     shown as a transfer, a new guest count (same waiter) as a correction.
     Both may be written for one event. -->
<xsl:template match="a">
  <xsl:if test="ChangeLog/Item/Oper[last()][@id=446]/..">
    <xsl:if test="Item/FromWaiter | Item/FromTable">
      <OrderTransfer Situation="8">
        <xsl:apply-templates select="/" mode="SysParamsCommon"/>
        <xsl:if test="Item/FromTable">
          <xsl:attribute name="FromTable"><xsl:value-of select="Item/FromTable/@name"/></xsl:attribute>
        </xsl:if>
        <xsl:if test="Item/ToTable">
          <xsl:attribute name="ToTable"><xsl:value-of select="Item/ToTable/@name"/></xsl:attribute>
        </xsl:if>
        <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
        <xsl:if test="Item/FromWaiter">
          <FromWaiter><xsl:apply-templates select="Item/FromWaiter" mode="Waiter"/></FromWaiter>
        </xsl:if>
        <xsl:if test="Item/ToWaiter">
          <Towaiter><xsl:apply-templates select="Item/ToWaiter" mode="Waiter"/></Towaiter>
        </xsl:if>
        <xsl:if test="ChangeLog/Item/Oper[@id=446][last()]/../Manager">
          <Superlogin><xsl:apply-templates select="ChangeLog/Item/Oper[@id=446][last()]/../Manager" mode="Waiter"/></Superlogin>
        </xsl:if>
      </OrderTransfer>
    </xsl:if>
    <xsl:if test="Item/@FromGuestCount and not(Item/FromWaiter)">
      <CorrectGuests Table="{Order/@orderName}" SerialNumber="{Order/@seqNumber}" Situation="20" DateOpen="{substring-before(Order/@openTime,'T')}" TimeOpen="{substring-after(Order/@openTime,'T')}" Guests="{Item/@ToGuestCount}">
        <Sysparams>
          <xsl:apply-templates select="/" mode="SysParamsCommon"/>
          <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
        </Sysparams>
        <Waiter><xsl:apply-templates select="Order/Waiter"/></Waiter>
        <xsl:if test="ChangeLog/Item/Oper[last()][@id=446]/../Manager">
          <Superlogin><xsl:apply-templates select="ChangeLog/Item/Oper[last()][@id=446]/../Manager" mode="Waiter"/></Superlogin>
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
      </CorrectGuests>
    </xsl:if>
  </xsl:if>
</xsl:template>
</xsl:stylesheet>
