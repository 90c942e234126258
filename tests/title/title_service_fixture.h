#pragma once
// The built module loaded by the substitute host, with the title service's
// interface obtained and its log in a folder of the test's own. The test
// error library is linked in, so the module's error reports are observable.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/lib/LoadedModule.h"
#include "host/lib/ServerInterfaceRef.h"
#include "host/lib/SubstituteHost.h"
#include "standart/faults32/faults32_control.h"
#include "standart/faults32/record_view.h"
#include "title_documents.h"

namespace title_test {

inline constexpr std::chrono::seconds kNoHang{60};

struct Titles {
  std::string title;   // the data of ORBVIDEO_SEND_TITLE
  std::string record;  // the data of ORBVIDEO_ZAV_TITLE
};

// The command inside a TQ3Query, or "" with a test failure when the query is
// not one.
std::string CommandOf(const std::string& query);
// The two CDATA texts of a title command (failure when it has another form).
Titles TitlesOf(const std::string& command);

struct ErrorReport {
  int32_t code;
  std::string text;
  bool operator==(const ErrorReport&) const = default;
};
// What the module handed to the error library, in order.
std::vector<ErrorReport> ErrorReports();

class TitleService : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Obtains the interface with the host's test mode and log level.
  void Start(bool testMode, int32_t logLevel = 256);
  void Deliver(const std::u16string& xml);
  // Releases the interface: returns once the sender has stopped.
  void Stop();
  // The commands received so far (waits for at least `count`).
  std::vector<std::string> Commands(size_t count = 0);
  // The log's lines; complete once the service has stopped (or at once in
  // test mode).
  std::vector<std::string> LogLines() const { return ReadLines(logPath_); }

  host::SubstituteHost host_;
  std::unique_ptr<host::LoadedModule> module_;
  host::ServerInterfaceRef intf_;
  std::filesystem::path folder_;
  std::string logPath_;
};

}  // namespace title_test
