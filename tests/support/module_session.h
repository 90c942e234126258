#pragma once
// The built module loaded by the substitute host, as the cash server loads
// it, with the title service's interface obtained and its log in a fresh
// folder of the test's own. Which error library the module finds depends on
// what the test program links.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/LoadedModule.h"
#include "host/lib/ModuleStart.h"
#include "host/lib/ServerInterfaceRef.h"
#include "host/lib/SubstituteHost.h"

namespace test_support {

// The command inside a TQ3Query, or "" with a test failure when the query is
// not one.
std::string CommandOf(const std::string& query);
// The value of an XPath expression (support/xml_select.h) over the video
// title or over the back-office record that a title command carries.
std::string TitleValue(const std::string& command, std::string_view xpath);
std::string RecordValue(const std::string& command, std::string_view xpath);

class ModuleSession : public ::testing::Test {
 protected:
  // The log folder is made from `folderPrefix`; `noHang` bounds the wait for
  // commands.
  ModuleSession(std::string folderPrefix, std::chrono::seconds noHang);

  void SetUp() override;
  void TearDown() override;

  // Starts the module as the cash server does (host/lib/ModuleStart.h) with
  // the host's test mode, log level and log name (default: title.log in the
  // test's folder).
  void Start(bool testMode, int32_t logLevel = 256, const std::string& logPath = {});
  // What OnReceiveXml answered.
  int32_t Deliver(const std::u16string& xml);
  // Releases the interface: returns once the sender has stopped and the log
  // is written.
  void Stop();
  // The title commands received so far, after waiting for at least `count`.
  std::vector<std::string> Commands(size_t count = 0);

  host::SubstituteHost host_;
  std::unique_ptr<host::LoadedModule> module_;
  host::ServerInterfaceRef intf_;
  std::filesystem::path folder_;
  std::string logPath_;

 private:
  std::string folderPrefix_;
  std::chrono::seconds noHang_;
};

}  // namespace test_support
