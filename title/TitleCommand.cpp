#include "title/TitleCommand.h"

#include "title/xml/Lines.h"

namespace {

constexpr std::string_view kHead = "<TQ3CMD CMD=\"XmlTransport\"><ORBVIDEO_SEND_TITLE>";
constexpr std::string_view kMiddle = "</ORBVIDEO_SEND_TITLE><ORBVIDEO_ZAV_TITLE>";
constexpr std::string_view kTail = "</ORBVIDEO_ZAV_TITLE></TQ3CMD>";

// The text as one CDATA section, written as libxml2 writes a CDATA node that
// holds it: the node's text ends at a NUL, an empty one is "<![CDATA[]]>",
// and each "]]>" closes the section after its "]]" and opens the next.
void AppendCData(std::string_view text, std::string& out) {
  text = text.substr(0, text.find('\0'));
  if (text.empty()) {
    out += "<![CDATA[]]>";
    return;
  }
  for (size_t end = text.find("]]>"); end != std::string_view::npos; end = text.find("]]>")) {
    out += "<![CDATA[";
    out += text.substr(0, end + 2);
    out += "]]>";
    text.remove_prefix(end + 2);
  }
  out += "<![CDATA[";
  out += text;
  out += "]]>";
}

}  // namespace

std::string BuildTitleCommand(std::string_view title, std::string_view record) {
  std::string command;
  command.reserve(kHead.size() + kMiddle.size() + kTail.size() + title.size() + record.size() + 64);
  command += kHead;
  AppendCData(title, command);
  command += kMiddle;
  AppendCData(record, command);
  command += kTail;
  // With every line break CR LF already, joining the lines again changes
  // nothing.
  if (xml::OnlyCrLfBreaks(command)) return command;
  // The last line, "...</TQ3CMD>", gets a CR LF too, which the command does
  // not keep.
  std::string joined = xml::JoinLinesCrLf(command);
  joined.resize(joined.size() - 2);
  return joined;
}
