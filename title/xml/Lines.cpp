#include "title/xml/Lines.h"

namespace xml {

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
  }
  return lines;
}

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
