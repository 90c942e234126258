#include "title/PrevXml.h"

#include <vector>

#include "platform/ascii_case.h"
#include "standart/stdtypes/Exception.h"
#include "title/xml/Lines.h"
#include "title/xml/XmlDocument.h"

namespace {

bool IsXmlBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string PrevXmlElement(std::u16string_view prev) {
  return u"<PrevXML>" + std::u16string(prev) + u"</PrevXML>";
}

}  // namespace

std::optional<std::u16string> AttachPrevXmlAsLine(std::u16string_view text, std::u16string_view prev) {
  std::vector<std::u16string_view> lines = xml::SplitLines(text);
  if (lines.size() < 2) return std::nullopt;
  const std::u16string prevLine = PrevXmlElement(prev);
  lines.insert(lines.begin() + 2, prevLine);
  std::u16string out;
  out.reserve(text.size() + prevLine.size() + 2 * lines.size());
  for (std::u16string_view line : lines) {
    out += line;
    out += u"\r\n";
  }
  return out;
}

std::u16string AttachPrevXmlInRoot(std::u16string_view text, std::u16string_view prev) {
  const xml::RootStartTag tag = xml::FindRootStartTag(text);
  std::u16string out(text.substr(0, tag.end));
  out += u'>';
  out += PrevXmlElement(prev);
  if (tag.empty) {
    out += u"</" + tag.name + u">";
    out += text.substr(tag.end + 2);
  } else {
    out += text.substr(tag.end + 1);
  }
  return out;
}

TAttachedXml AttachPrevXml(std::u16string_view text, std::u16string_view prev) {
  if (std::optional<std::u16string> asLine = AttachPrevXmlAsLine(text, prev)) {
    try {
      xml::DocPtr doc = xml::ParseXmlText(*asLine);
      return {std::move(*asLine), std::move(doc), false};
    } catch (const EXmlError&) {
      // The line landed outside the root or inside a tag: the layout differs.
    }
  }
  std::u16string inRoot = AttachPrevXmlInRoot(text, prev);
  xml::DocPtr doc = xml::ParseXmlText(inRoot);
  return {std::move(inRoot), std::move(doc), true};
}

std::u16string StripXmlDeclaration(std::u16string_view text) {
  static constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  const size_t found = platform::FindIgnoringAsciiCase(text, kDeclaration);
  std::u16string out(text);
  if (found != std::u16string_view::npos) out.erase(found, kDeclaration.size());
  // Any other declaration would stand inside PrevXML, where none is allowed.
  static constexpr std::u16string_view kStart = u"<?xml";
  if (out.starts_with(kStart) && out.size() > kStart.size() && IsXmlBlank(out[kStart.size()])) {
    const size_t end = out.find(u"?>", kStart.size());
    if (end != std::u16string::npos) out.erase(0, end + 2);
  }
  return out;
}
