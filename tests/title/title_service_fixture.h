#pragma once
// The module session for the title service's tests. The test error library
// is linked in, so the module's error reports are observable.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "standart/faults32/faults32_control.h"
#include "standart/faults32/record_view.h"
#include "support/module_session.h"
#include "title_documents.h"

namespace title_test {

inline constexpr std::chrono::seconds kNoHang{60};

using test_support::CommandOf;

struct Titles {
  std::string title;   // the data of ORBVIDEO_SEND_TITLE
  std::string record;  // the data of ORBVIDEO_ZAV_TITLE
};

// The two CDATA texts of a title command (failure when it has another form).
Titles TitlesOf(const std::string& command);

struct ErrorReport {
  int32_t code;
  std::string text;
  bool operator==(const ErrorReport&) const = default;
};
// What the module handed to the error library, in order.
std::vector<ErrorReport> ErrorReports();

// Every test starts with an empty error library.
class TitleService : public test_support::ModuleSession {
 protected:
  TitleService() : ModuleSession("orbvidt_title", kNoHang) {}

  void SetUp() override;

  // Delivers and expects OnReceiveXml to accept it.
  void Deliver(const std::u16string& xml);
  // The log's lines; complete once the service has stopped (or at once in
  // test mode).
  std::vector<std::string> LogLines() const { return ReadLines(logPath_); }
};

}  // namespace title_test
