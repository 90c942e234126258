/*
 * Wraps names in directional isolates and takes those wrappers off again, working on the UTF-8
 * bytes directly. Both directions scan byte by byte and use Opens and Pops to recognise a whole
 * three-byte mark at its first byte. IsolatedName leaves the isolates inside a name balanced, and
 * WithoutIsolates relies on that balance to tell a wrapper's closing mark from one that belongs to
 * the name.
 */
#include "host/cli/report/PlainWords.h"

namespace tq3host::report {

namespace {

// U+2066 to U+2068 open an isolate, U+2069 closes one; all four are three
// bytes in UTF-8.
constexpr std::string_view kFirstStrong = "\xE2\x81\xA8";
// As long as every opening mark, so its size also serves to step over those.
constexpr std::string_view kPop = "\xE2\x81\xA9";

// The first two bytes are common to all the marks and only the third tells them apart, so its
// presence is checked before it is read. `at` must not exceed the text's size, or compare throws;
// the loops below keep it under.
bool Opens(std::string_view text, size_t at) {
  return text.compare(at, 2, "\xE2\x81") == 0 && at + 2 < text.size() &&
         (text[at + 2] == '\xA6' || text[at + 2] == '\xA7' || text[at + 2] == '\xA8');
}

bool Pops(std::string_view text, size_t at) { return text.compare(at, kPop.size(), kPop) == 0; }

}  // namespace

// Closing marks with no opener in the name are dropped, and openers left unclosed are closed at
// the end, before the wrapper's own mark. A name of U+2066 and "A" comes out as U+2068, U+2066,
// "A", U+2069, U+2069.
std::string IsolatedName(std::string_view name) {
  if (name.empty()) return "";
  std::string out(kFirstStrong);
  size_t open = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Opens(name, i)) {
      ++open;
    } else if (Pops(name, i)) {
      if (open == 0) {
        // The loop's ++i steps over the third byte, so the whole mark is skipped.
        i += kPop.size() - 1;
        continue;
      }
      --open;
    }
    // A mark that is kept is copied one byte per pass; its second and third bytes cannot match as
    // the start of another mark.
    out += name[i];
  }
  for (; open > 0; --open) out += kPop;
  return out += kPop;
}

// Only the outermost U+2068 and the U+2069 that ends it are removed; isolates nested in a name
// stay. In U+2068, U+2066, "A", U+2069, U+2069 the depth goes 1, 2, 1, 0, and what is left is
// U+2066, "A", U+2069.
std::string WithoutIsolates(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // 0 is outside any wrapper, 1 directly inside one, and more than 1 within isolates of the name
  // itself. Other openers met at 0 are not counted, so they and their closing marks are kept.
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool opens = Opens(text, i), pops = Pops(text, i);
    if ((opens && depth == 0 && text.compare(i, kFirstStrong.size(), kFirstStrong) == 0) ||
        (pops && depth == 1)) {
      depth = opens ? 1 : 0;
      i += kPop.size() - 1;
      continue;
    }
    // The wrapper's own marks have left the loop by now, so these two lines count only nested
    // isolates.
    if (opens && depth > 0) ++depth;
    if (pops && depth > 1) --depth;
    out += text[i];
  }
  return out;
}

}  // namespace tq3host::report
