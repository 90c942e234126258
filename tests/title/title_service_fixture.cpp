#include "title_service_fixture.h"

#include <cstdlib>
#include <regex>

namespace title_test {

namespace {
constexpr std::string_view kQueryStart = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TQ3Query>";
constexpr std::string_view kQueryEnd = "</TQ3Query>";
}  // namespace

std::string CommandOf(const std::string& query) {
  const bool wrapped = query.size() >= kQueryStart.size() + kQueryEnd.size() &&
                       query.starts_with(kQueryStart) && query.ends_with(kQueryEnd);
  EXPECT_TRUE(wrapped) << query;
  if (!wrapped) return {};
  return query.substr(kQueryStart.size(), query.size() - kQueryStart.size() - kQueryEnd.size());
}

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
  faults32_reset();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "_" + test->name();
  for (char& c : name)
    if (c == '/') c = '_';
  folder_ = std::filesystem::temp_directory_path() / ("orbvidt_title_" + name);
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  logPath_ = (folder_ / "title.log").string();
  const char* module = std::getenv("ORBVIDT_MODULE");
  ASSERT_NE(module, nullptr) << "ORBVIDT_MODULE names the built module";
  host_.SetIntSysParameter("#SYS#CheckDBVersion", 89);
  module_ = std::make_unique<host::LoadedModule>(module);
}

void TitleService::TearDown() {
  intf_.Release();
  if (module_) module_->DoneDll();
  module_.reset();
  std::filesystem::remove_all(folder_);
}

void TitleService::Start(bool testMode, int32_t logLevel) {
  host_.SetIntSysParameter("#SYS#TestMode", testMode ? 1 : 0);
  host_.SetStrSetting(0, logPath_);
  host_.SetIntSetting(1, logLevel);
  int32_t version = 22;
  void* intf = nullptr;
  ASSERT_EQ(module_->GetServerInterface(version, host_.Services(), 1, &intf), 0);
  intf_ = host::ServerInterfaceRef::Adopt(intf);
}

void TitleService::Deliver(const std::u16string& xml) { EXPECT_EQ(intf_.OnReceiveXml(xml), 0); }

void TitleService::Stop() { intf_.Release(); }

std::vector<std::string> TitleService::Commands(size_t count) {
  if (count > 0) {
    EXPECT_TRUE(host_.WaitForQueries(count, kNoHang)) << "fewer than " << count << " commands";
  }
  std::vector<std::string> commands;
  for (const std::string& query : host_.Queries()) commands.push_back(CommandOf(query));
  return commands;
}

}  // namespace title_test
