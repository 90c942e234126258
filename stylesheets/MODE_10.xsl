<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- Log-out at a cash station. -->
<xsl:template match="a">
  <LogOut Situation="{@Situation}">
    <xsl:apply-templates select="/" mode="SysParamsCommon"/>
  </LogOut>
</xsl:template>
</xsl:stylesheet>
