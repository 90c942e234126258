#include "service_fixture.h"

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/codepage.h"

namespace reliability {

namespace {
constexpr std::string_view kQueryStart = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TQ3Query>";
constexpr std::string_view kQueryEnd = "</TQ3Query>";
}  // namespace

std::u16string OrderDocument(std::u16string_view situation, std::u16string_view body, std::u16string_view prolog) {
  std::u16string doc(kDeclaration);
  doc += u"\r\n";
  if (!prolog.empty()) {
    doc += prolog;
    doc += u"\r\n";
  }
  doc += u"<a Situation=\"";
  doc += situation;
  doc += u"\" RestCode=\"117\" DateTime=\"2026-12-22T12:06:02\" name=\"Event\" guid=\"{G}\">\r\n";
  doc += body;
  doc += u"\r\n</a>\r\n";
  return doc;
}

std::u16string Delivery(std::u16string_view payload) {
  return std::u16string(kDeclaration) + u"\r\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[" +
         std::u16string(payload) + u"]]></CUST_DISP></TQ3CMD>";
}

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

size_t Occurrences(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

size_t TimeStampLines(std::string_view log) {
  static const std::regex kBareTimeStamp(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3})");
  size_t count = 0;
  for (size_t start = 0; start < log.size();) {
    size_t end = log.find("\r\n", start);
    if (end == log.npos) end = log.size();
    const std::string line(log.substr(start, end - start));
    if (std::regex_match(line, kBareTimeStamp)) ++count;
    start = end + 2;
  }
  return count;
}

bool WaitUntil(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + kNoHang;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

int64_t PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void ServiceFixture::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbvidt-reliability-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  logPath_ = (folder_ / "title.log").string();
  const char* module = std::getenv("ORBVIDT_MODULE");
  ASSERT_NE(module, nullptr) << "ORBVIDT_MODULE names the built module";
  host_.SetIntSysParameter("#SYS#CheckDBVersion", 89);
  module_ = std::make_unique<host::LoadedModule>(module);
}

void ServiceFixture::TearDown() {
  intf_.Release();
  if (module_) module_->DoneDll();
  module_.reset();
  EXPECT_EQ(host_.Faults(), std::vector<std::string>{}) << "the module broke the host contract";
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void ServiceFixture::Start(bool testMode, int32_t logLevel, const std::string& logPath) {
  if (!logPath.empty()) logPath_ = logPath;
  host_.SetIntSysParameter("#SYS#TestMode", testMode ? 1 : 0);
  host_.SetStrSetting(0, logPath_);
  host_.SetIntSetting(1, logLevel);
  int32_t version = 22;
  void* intf = nullptr;
  ASSERT_EQ(module_->GetServerInterface(version, host_.Services(), 1, &intf), 0);
  intf_ = host::ServerInterfaceRef::Adopt(intf);
}

int32_t ServiceFixture::Deliver(const std::u16string& xml) { return intf_.OnReceiveXml(xml); }

void ServiceFixture::Stop() { intf_.Release(); }

std::vector<std::string> ServiceFixture::Commands(size_t count) {
  if (count > 0) {
    EXPECT_TRUE(host_.WaitForQueries(count, kNoHang)) << "fewer than " << count << " commands";
  }
  std::vector<std::string> commands;
  for (const std::string& query : host_.Queries()) {
    const bool wrapped = query.starts_with(kQueryStart) && query.ends_with(kQueryEnd);
    EXPECT_TRUE(wrapped) << query.substr(0, 200);
    if (wrapped) commands.push_back(query.substr(kQueryStart.size(), query.size() - kQueryStart.size() - kQueryEnd.size()));
  }
  return commands;
}

}  // namespace reliability
