#include "title/PrevXml.h"

#include <algorithm>
#include <vector>

#include "standart/stdtypes/Exception.h"
#include "title/xml/Lines.h"

namespace {

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

}  // namespace

std::u16string AttachPrevXml(std::u16string_view text, std::u16string_view prev) {
  std::vector<std::u16string_view> lines = xml::SplitLines(text);
  if (lines.size() < 2)
    throw EXmlError("The document has fewer than two lines; the previous document cannot be attached");
  const std::u16string prevLine = u"<PrevXML>" + std::u16string(prev) + u"</PrevXML>";
  lines.insert(lines.begin() + 2, prevLine);
  std::u16string out;
  out.reserve(text.size() + prevLine.size() + 2 * lines.size());
  for (std::u16string_view line : lines) {
    out += line;
    out += u"\r\n";
  }
  return out;
}

std::u16string StripXmlDeclaration(std::u16string_view text) {
  static constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  const auto found = std::search(text.begin(), text.end(), kDeclaration.begin(), kDeclaration.end(),
                                 [](char16_t a, char16_t b) { return AsciiLower(a) == AsciiLower(b); });
  std::u16string out(text);
  if (found != text.end()) out.erase(size_t(found - text.begin()), kDeclaration.size());
  return out;
}
