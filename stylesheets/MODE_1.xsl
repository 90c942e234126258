<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- Log-in at a cash station. -->
<xsl:template match="a">
  <Start Situation="{@Situation}">
    <xsl:apply-templates select="/" mode="SysParamsCommon"/>
  </Start>
</xsl:template>
</xsl:stylesheet>
