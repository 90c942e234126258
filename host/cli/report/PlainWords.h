#pragma once
// The report's plain-language texts ("Pelmeni lowered from 2 to 1, confirmed
// by Irina") name dishes, discounts, payments, people and tables whose
// writing direction nobody knows. Each such name stands between U+2068
// (first strong isolate) and U+2069 (pop directional isolate), Unicode's own
// marks for it, so that a right-to-left name neither moves the words around
// it nor takes them in. The page shows each marked name in an element of its
// own (report.js, isolatedText); the CSV gets the words without the marks.
#include <string>
#include <string_view>

namespace tq3host::report {

// The name between the marks, "" for an empty name. Isolates inside the
// name are balanced first, so that no text of a name can end its own
// isolation early.
std::string IsolatedName(std::string_view name);

// The text with the marks of its names taken out, every other character
// kept.
std::string WithoutIsolates(std::string_view text);

}  // namespace tq3host::report
