#include "title_documents.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/codepage.h"

namespace title_test {

std::u16string OrderDocument(std::u16string_view situation, std::u16string_view guid,
                             std::u16string_view body) {
  std::u16string doc(kDeclaration);
  doc += u"\n<a Situation=\"";
  doc += situation;
  doc += u"\" guid=\"";
  doc += guid;
  doc += u"\">\n";
  doc += body;
  doc += u"\n</a>\n";
  return doc;
}

std::u16string Delivery(std::u16string_view payload) {
  return std::u16string(kDeclaration) + u"\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[" +
         std::u16string(payload) + u"]]></CUST_DISP></TQ3CMD>";
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
  const std::string text = ReadText(path);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

namespace {
const std::regex kTimeStamp(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3}( |$))");
}

bool HasTimeStamp(const std::string& line) { return std::regex_search(line, kTimeStamp); }

std::string WithoutTimeStamp(const std::string& line) {
  std::smatch match;
  if (!std::regex_search(line, match, kTimeStamp)) return line;
  return line.substr(size_t(match.length(0)));
}

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

}  // namespace title_test
