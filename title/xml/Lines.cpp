#include "title/xml/Lines.h"

namespace xml {

namespace {

template <class Char>
std::vector<std::basic_string_view<Char>> SplitLinesOf(std::basic_string_view<Char> text) {
  static constexpr Char kBreaks[] = {Char('\r'), Char('\n'), Char(0)};
  std::vector<std::basic_string_view<Char>> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(kBreaks, start);
    if (end == std::basic_string_view<Char>::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == Char('\r') && end + 1 < text.size() && text[end + 1] == Char('\n')) ? 2 : 1);
  }
  return lines;
}

}  // namespace

std::vector<std::u16string_view> SplitLines(std::u16string_view text) { return SplitLinesOf(text); }

std::vector<std::string_view> SplitLines(std::string_view text) { return SplitLinesOf(text); }

std::u16string JoinLinesCrLf(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 16);
  for (std::u16string_view line : SplitLines(text)) {
    out += line;
    out += u"\r\n";
  }
  return out;
}

}  // namespace xml
