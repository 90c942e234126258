#pragma once
// The built module loaded by the substitute host, as the cash server loads
// it, with the title service's interface obtained and its log in a fresh
// folder of the test's own. Shared by every program of this folder; the
// error library a program sees depends on what it links (see CMakeLists).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/LoadedModule.h"
#include "host/lib/ServerInterfaceRef.h"
#include "host/lib/SubstituteHost.h"

namespace reliability {

// Long enough for a loaded CI machine under a sanitizer; only a hang reaches it.
inline constexpr std::chrono::seconds kNoHang{120};

inline constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A host order document: the declaration, the root start tag on a line of
// its own, the body, the end tag.
std::u16string OrderDocument(std::u16string_view situation, std::u16string_view body = u"<Station code=\"1\" name=\"Hall cash 1\"/>",
                             std::u16string_view prolog = {});
// An "XmlTransport" delivery carrying the payload in one CDATA section.
std::u16string Delivery(std::u16string_view payload);

std::string Utf8(std::u16string_view text);
std::string ReadFile(const std::filesystem::path& path);
bool Contains(std::string_view text, std::string_view part);
size_t Occurrences(std::string_view text, std::string_view part);
// Lines that hold nothing but a "dd.mm.yyyy hh:mm:ss:zzz" time stamp: one
// is logged for every title command.
size_t TimeStampLines(std::string_view log);
// Polls until the condition holds; false only when it still fails after
// kNoHang.
bool WaitUntil(const std::function<bool()>& condition);
// The peak resident memory of this process so far, in MiB.
int64_t PeakMemoryMiB();
// What a sanitizer multiplies memory by; bounds on memory scale with it.
#if defined(__SANITIZE_THREAD__)
inline constexpr int64_t kMemoryFactor = 8;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int64_t kMemoryFactor = 3;
#else
inline constexpr int64_t kMemoryFactor = 1;
#endif

class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Obtains the interface with the host's test mode, log level and log name
  // (default: title.log in the test's folder).
  void Start(bool testMode, int32_t logLevel = 256, const std::string& logPath = {});
  // What OnReceiveXml answered.
  int32_t Deliver(const std::u16string& xml);
  // Releases the interface: returns once the sender has stopped and the log
  // is written.
  void Stop();
  // The title commands received so far, after waiting for at least `count`.
  std::vector<std::string> Commands(size_t count = 0);
  std::string LogText() const { return ReadFile(logPath_); }

  host::SubstituteHost host_;
  std::unique_ptr<host::LoadedModule> module_;
  host::ServerInterfaceRef intf_;
  std::filesystem::path folder_;
  std::string logPath_;
};

}  // namespace reliability
