#include "title/xml/Lines.h"

#include <algorithm>
#include <cstring>

namespace xml {

namespace {

// The next CR or LF from `from` on, found with memchr: each of the two is
// looked for again only once the scan has passed the last one found.
class LineBreaks {
 public:
  explicit LineBreaks(std::string_view text) : text_(text), cr_(Find('\r', 0)), lf_(Find('\n', 0)) {}

  size_t Next(size_t from) {
    if (cr_ < from) cr_ = Find('\r', from);
    if (lf_ < from) lf_ = Find('\n', from);
    return std::min(cr_, lf_);
  }

 private:
  size_t Find(char c, size_t from) const {
    const void* at = from < text_.size() ? std::memchr(text_.data() + from, c, text_.size() - from) : nullptr;
    return at ? static_cast<size_t>(static_cast<const char*>(at) - text_.data()) : std::string_view::npos;
  }

  std::string_view text_;
  size_t cr_;
  size_t lf_;
};

// Calls `line` for each line of `text` from the first on.
template <class Line>
void ForEachLine(std::string_view text, Line line) {
  LineBreaks breaks(text);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = breaks.Next(start);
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

bool OnlyCrLfBreaks(std::string_view text) {
  // Each LF has its own CR before it; with as many CRs as LFs, every CR has
  // its LF after it.
  size_t linefeeds = 0;
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return false;
    ++linefeeds;
  }
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\r')) == linefeeds;
}

}  // namespace xml
