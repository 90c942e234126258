#include "title/xml/Lines.h"

namespace xml {

namespace {

// Calls `line` for each line of `text` from the first on.
template <class Line>
void ForEachLine(std::string_view text, Line line) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      line(text.substr(start));
      return;
    }
    line(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

void AppendLinesCrLf(std::string_view text, size_t skip, std::string& out) {
  size_t index = 0;
  ForEachLine(text, [&](std::string_view line) {
    if (index++ < skip) return;
    out += line;
    out += "\r\n";
  });
}

std::string JoinLinesCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  AppendLinesCrLf(text, 0, out);
  return out;
}

}  // namespace xml
