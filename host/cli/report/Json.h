#pragma once
// JSON for the data blocks of the report page. Text is checked as UTF-8
// (what is not becomes U+FFFD) and '<', '>' and '&' are written as \u
// escapes, so no text from the log can end the block it stands in or be read
// as markup.
#include <string>
#include <string_view>
#include <vector>

namespace tq3host::report {

void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonStrings(std::string& out, const std::vector<std::string>& texts);

}  // namespace tq3host::report
