/*
 * Runs the built module inside a substitute host for one test at a time. SetUp makes a private
 * folder and loads the module; a test then calls Start, Deliver and Commands, which unwraps the
 * queries the host has collected. TitleValue and RecordValue look inside a command so obtained.
 */
#include "module_session.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "support/xml_select.h"

namespace test_support {

namespace {
constexpr std::string_view kQueryStart = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TQ3Query>";
constexpr std::string_view kQueryEnd = "</TQ3Query>";
}  // namespace

std::string CommandOf(const std::string& query) {
  // The size test rules out a query too short to hold both parts, so the length computed below
  // cannot wrap around.
  const bool wrapped = query.size() >= kQueryStart.size() + kQueryEnd.size() &&
                       query.starts_with(kQueryStart) && query.ends_with(kQueryEnd);
  // Hostile documents make long queries: the start says enough.
  EXPECT_TRUE(wrapped) << query.substr(0, 200);
  if (!wrapped) return {};
  return query.substr(kQueryStart.size(), query.size() - kQueryStart.size() - kQueryEnd.size());
}

std::string TitleValue(const std::string& command, std::string_view xpath) {
  // The element's text is itself an XML text, so it is parsed a second time for `xpath`.
  return XmlValue(XmlValue(command, "/TQ3CMD/ORBVIDEO_SEND_TITLE"), xpath);
}

std::string RecordValue(const std::string& command, std::string_view xpath) {
  return XmlValue(XmlValue(command, "/TQ3CMD/ORBVIDEO_ZAV_TITLE"), xpath);
}

ModuleSession::ModuleSession(std::string folderPrefix, std::chrono::seconds noHang)
    : folderPrefix_(std::move(folderPrefix)), noHang_(noHang) {}

void ModuleSession::SetUp() {
  // create_directory fails for a folder that exists: no two sessions share one.
  std::random_device random;
  do {
    folder_ = std::filesystem::temp_directory_path() / (folderPrefix_ + "-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(folder_));
  logPath_ = (folder_ / "title.log").string();
  const char* module = std::getenv("ORBVIDT_MODULE");
  ASSERT_NE(module, nullptr) << "ORBVIDT_MODULE names the built module";
  module_ = std::make_unique<host::LoadedModule>(module);
}

// GoogleTest also calls this after a fatal failure in SetUp, when module_ is still null. The
// interface goes before DoneDll and the unloading, because its calls run in the module's code.
void ModuleSession::TearDown() {
  intf_.Release();
  if (module_) module_->DoneDll();
  module_.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void ModuleSession::Start(bool testMode, int32_t logLevel, const std::string& logPath) {
  if (!logPath.empty()) logPath_ = logPath;
  host::ConfigureService(host_, {.testMode = testMode, .logLevel = logLevel, .logFile = logPath_});
  // A fatal failure leaves Start but not the calling test, which goes on.
  ASSERT_EQ(host::StartModule(*module_, host_.Services(), 1, intf_), 0);
}

int32_t ModuleSession::Deliver(const std::u16string& xml) { return intf_.OnReceiveXml(xml); }

void ModuleSession::Stop() { intf_.Release(); }

std::vector<std::string> ModuleSession::Commands(size_t count) {
  if (count > 0) {
    // Too few commands fail the test without ending it; those that came are still returned.
    EXPECT_TRUE(host_.WaitForQueries(count, noHang_)) << "fewer than " << count << " commands";
  }
  std::vector<std::string> commands;
  for (const std::string& query : host_.Queries()) commands.push_back(CommandOf(query));
  return commands;
}

}  // namespace test_support
