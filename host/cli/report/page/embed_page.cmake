# Writes OUT, the C++ source that holds the report page's style sheet and
# script as texts: cmake -DOUT=... -DSTYLE=report.css -DSCRIPT=report.js -P embed_page.cmake
function(embedded name file result)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
         bytes "${bytes}")
  set(${result}
      "const unsigned char k${name}Bytes[] = {\n${bytes}};\n}  // namespace\nconst std::string_view kPage${name}(reinterpret_cast<const char*>(k${name}Bytes), ${size});\nnamespace {\n"
      PARENT_SCOPE)
endfunction()

embedded(Style ${STYLE} style)
embedded(Script ${SCRIPT} script)
file(WRITE ${OUT}.tmp "// Generated from ${STYLE} and ${SCRIPT}.\n#include \"host/cli/report/ReportPage.h\"\n\nnamespace tq3host::report {\nnamespace {\n${style}${script}}  // namespace\n}  // namespace tq3host::report\n")
file(RENAME ${OUT}.tmp ${OUT})
