#pragma once
// The shift report as one HTML page that needs nothing but itself: its
// styles and its script are inline, nothing is fetched, it works from a
// file:// address. The rows travel as JSON in data blocks (PageFormat.h),
// written as they come, so the page is written in one pass whatever the size
// of the log; the documents of the rows travel compressed and are opened only
// when a row is; the header's figures come last. The page's own script alone
// may run (a content security policy with a fresh nonce), and it puts every
// text from the log into the page as text, never as markup.
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/cli/report/ShiftRow.h"
#include "host/cli/report/ShiftSummary.h"

namespace tq3host::report {

struct PageOptions {
  std::vector<std::string> secondLook;  // the mark ids that count as a second look
  std::string video;                    // the address of a recording, see SummaryField::video
};

class ReportPage {
 public:
  static constexpr uint64_t kRowsPerBlock = 1000;
  static constexpr uint64_t kDocsPerBlock = 128;

  // `nonce`: letters and digits only, new for every page.
  ReportPage(std::ostream& out, std::string nonce, PageOptions options);
  ~ReportPage();

  void Begin();
  void Add(const ShiftRow& row);
  void Finish(const ShiftSummary& summary);

 private:
  void FlushRows();
  void FlushDocs();
  // Writes the block being compressed, once it is.
  void WriteCompressed();

  std::ostream& out_;
  std::string nonce_;
  PageOptions options_;
  std::string rows_;  // the data block being filled
  uint64_t inBlock_ = 0;
  std::string docs_;  // the documents of the block being filled
  struct Compression;
  std::unique_ptr<Compression> compressing_;  // the previous block, or none
  uint64_t docsInBlock_ = 0;
  uint64_t number_ = 0;
  std::map<std::string, std::string> stationNames_, kindNames_;  // as the summary names them
};

// 32 hexadecimal digits from the system's random source.
std::string NewNonce();

// The page's style sheet and script, from their own files (page/).
extern const std::string_view kPageStyle;
extern const std::string_view kPageScript;

}  // namespace tq3host::report
