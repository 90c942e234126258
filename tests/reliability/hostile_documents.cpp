/*
 * Builds DOCTYPE prologs and element bodies as plain text by concatenation, without parsing or
 * escaping. An entity declared by one builder is used by putting its reference into the document's
 * body or attributes, so both must be given the same name.
 */
#include "hostile_documents.h"

namespace reliability {

std::u16string ExponentialEntities(std::u16string_view root, std::u16string_view name, int levels) {
  std::u16string dtd =
      u"<!DOCTYPE " + std::u16string(root) + u" [<!ENTITY " + std::u16string(name) + u"0 \"lol\">";
  for (int level = 1; level <= levels; ++level) {
    // The level is a single character added to '0', so levels must stay within 9. With name "e"
    // and two levels, e1 is ten e0, e2 is ten e1, and e stands for 300 characters.
    const std::u16string below =
        u"&" + std::u16string(name) + std::u16string(1, char16_t(u'0' + level - 1)) + u";";
    dtd += u"<!ENTITY " + std::u16string(name) + std::u16string(1, char16_t(u'0' + level)) + u" \"";
    for (int i = 0; i < 10; ++i) dtd += below;
    dtd += u"\">";
  }
  dtd += u"<!ENTITY " + std::u16string(name) + u" \"&" + std::u16string(name) +
         std::u16string(1, char16_t(u'0' + levels)) + u";\">]>";
  return dtd;
}

std::u16string BigEntity(std::u16string_view root, std::u16string_view name, size_t size) {
  return u"<!DOCTYPE " + std::u16string(root) + u" [<!ENTITY " + std::u16string(name) + u" \"" +
         std::u16string(size, u'x') + u"\">]>";
}

std::u16string References(std::u16string_view name, size_t count) {
  const std::u16string one = u"&" + std::u16string(name) + u";";
  std::u16string out;
  out.reserve(one.size() * count);
  for (size_t i = 0; i < count; ++i) out += one;
  return out;
}

std::u16string Nested(size_t depth) {
  std::u16string out;
  // Seven characters per level: three for the opening tag, four for the closing one.
  out.reserve(depth * 7);
  for (size_t i = 0; i < depth; ++i) out += u"<n>";
  for (size_t i = 0; i < depth; ++i) out += u"</n>";
  return out;
}

}  // namespace reliability
