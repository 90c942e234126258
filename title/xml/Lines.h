#pragma once
// Line handling for the texts the module hands on.
#include <string>
#include <string_view>
#include <vector>

namespace xml {

// Splits at CR LF, lone LF and lone CR. A final line break ends the last line
// and starts no empty one; an empty text has no lines.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);
// The same for UTF-8 text, such as the log file.
std::vector<std::string_view> SplitLines(std::string_view text);

// The lines of `text` (as SplitLines) joined again, each followed by CR LF,
// the last one too. An empty text stays empty.
std::u16string JoinLinesCrLf(std::u16string_view text);

}  // namespace xml
