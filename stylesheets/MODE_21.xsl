<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- Log-in of a person at a cash station. -->
<xsl:template match="a">
  <LogIn Situation="{@Situation}">
    <xsl:apply-templates select="/" mode="SysParamsCommon"/>
    <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
  </LogIn>
</xsl:template>
</xsl:stylesheet>
