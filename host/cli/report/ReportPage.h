#pragma once
// The shift report as one HTML page that needs nothing but itself: its
// styles and its script are inline, nothing is fetched, it works from a
// file:// address. The rows travel as JSON in data blocks, written as they
// come, so the page is written in one pass whatever the size of the log;
// the header's figures come last. The page's own script alone may run (a
// content security policy with a fresh nonce), and it puts every text from
// the log into the page as text, never as markup.
#include <cstdint>
#include <ostream>
#include <string>

#include "host/cli/report/ShiftRow.h"
#include "host/cli/report/ShiftSummary.h"

namespace tq3host::report {

class ReportPage {
 public:
  // `nonce`: letters and digits only, new for every page.
  ReportPage(std::ostream& out, std::string nonce);

  void Begin();
  void Add(const ShiftRow& row);
  void Finish(const ShiftSummary& summary);

 private:
  void FlushRows();

  std::ostream& out_;
  std::string nonce_;
  std::string rows_;  // the data block being filled
  uint64_t inBlock_ = 0;
  uint64_t number_ = 0;
};

// 32 hexadecimal digits from the system's random source.
std::string NewNonce();

// The page's style sheet and script.
extern const char* const kPageStyle;
extern const char* const kPageScript;

}  // namespace tq3host::report
