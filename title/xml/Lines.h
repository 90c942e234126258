#pragma once
// Line handling for the texts the module hands on (UTF-8: a line break is
// never part of a longer sequence).
#include <string>
#include <string_view>
#include <vector>

namespace xml {

// Splits at CR LF, lone LF and lone CR. A final line break ends the last line
// and starts no empty one; an empty text has no lines.
std::vector<std::string_view> SplitLines(std::string_view text);

// Appends each line of `text` (as SplitLines) from line `skip` on to `out`,
// each followed by CR LF.
void AppendLinesCrLf(std::string_view text, size_t skip, std::string& out);

// The lines of `text` joined again, each followed by CR LF, the last one too.
// An empty text stays empty.
std::string JoinLinesCrLf(std::string_view text);

// Every CR is followed by an LF and every LF follows a CR.
bool OnlyCrLfBreaks(std::string_view text);

}  // namespace xml
