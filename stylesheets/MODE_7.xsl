<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" encoding="UTF-8"/>
%s
<!-- A report printed at a cash station. -->
<xsl:template match="a">
  <Report Situation="{@Situation}">
    <xsl:apply-templates select="/" mode="SysParamsCommon"/>
    <xsl:attribute name="Name"><xsl:value-of select="Item/RefItem/@name"/></xsl:attribute>
    <LoginPerson><xsl:apply-templates select="Waiter"/></LoginPerson>
  </Report>
</xsl:template>
</xsl:stylesheet>
