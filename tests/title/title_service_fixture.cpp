/*
 * Turns what the module sends and reports into values that tests can compare: a title command is
 * split into its two CDATA texts, and the error library's records are copied out in index order.
 */
#include "title_service_fixture.h"

#include <regex>

namespace title_test {

Titles TitlesOf(const std::string& command) {
  static const std::regex kCommand(
      R"(<TQ3CMD CMD="XmlTransport"><ORBVIDEO_SEND_TITLE><!\[CDATA\[([\s\S]*?)\]\]></ORBVIDEO_SEND_TITLE>)"
      R"(<ORBVIDEO_ZAV_TITLE><!\[CDATA\[([\s\S]*?)\]\]></ORBVIDEO_ZAV_TITLE></TQ3CMD>)");
  std::smatch match;
  if (!std::regex_match(command, match, kCommand)) {
    ADD_FAILURE() << "not a title command: " << command;
    return {};
  }
  return {match[1].str(), match[2].str()};
}

std::vector<ErrorReport> ErrorReports() {
  std::vector<ErrorReport> reports;
  for (int32_t i = 0; i < faults32_record_count(); ++i) {
    const faults32::RecordView record(faults32_record(i));
    reports.push_back({record.Code(), record.ErrorMessage()});
  }
  return reports;
}

void TitleService::SetUp() {
  // Comes before the session's own set-up, so that reports made while it starts are kept.
  faults32_reset();
  ModuleSession::SetUp();
}

void TitleService::Deliver(const std::u16string& xml) { EXPECT_EQ(ModuleSession::Deliver(xml), 0); }

}  // namespace title_test
