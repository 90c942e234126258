/*
 * Builds the inputs of the title service's tests and takes its log apart again. The document and
 * delivery builders fix LF as the line break and leave the rest to the shared test support.
 */
#include "title_documents.h"

#include <regex>

#include "title/xml/Lines.h"

namespace title_test {

std::u16string OrderDocument(std::u16string_view situation, std::u16string_view guid,
                             std::u16string_view body) {
  std::u16string attributes = u"Situation=\"";
  attributes += situation;
  attributes += u"\" guid=\"";
  attributes += guid;
  attributes += u"\"";
  return test_support::OrderDocument(attributes, body, {}, u"\n");
}

std::u16string Delivery(std::u16string_view payload) { return test_support::Delivery(payload, u"\n"); }

std::vector<std::string> ReadLines(const std::string& path) {
  const std::string text = ReadText(path);
  std::vector<std::string> lines;
  for (std::string_view line : xml::SplitLines(text)) lines.emplace_back(line);
  return lines;
}

namespace {
// The stamp ends at a blank or at the line's end, so an entry without text still counts as
// stamped.
const std::regex kTimeStamp(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3}( |$))");
}

bool HasTimeStamp(const std::string& line) { return std::regex_search(line, kTimeStamp); }

std::string WithoutTimeStamp(const std::string& line) {
  std::smatch match;
  if (!std::regex_search(line, match, kTimeStamp)) return line;
  // The match includes the blank, so it goes too.
  return line.substr(size_t(match.length(0)));
}

}  // namespace title_test
