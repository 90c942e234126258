#pragma once
// The rows of a shift report as CSV (RFC 4180: a header line, CR LF line
// ends, a field quoted when it holds a comma, a quote or a line break), for
// spreadsheets and other tools. A text field that a spreadsheet would take
// for a formula (it begins with =, +, -, @, a tab or a carriage return)
// begins with an apostrophe; numbers are written as numbers.
#include <ostream>

#include "host/cli/report/ShiftRow.h"

namespace tq3host::report {

class CsvRows {
 public:
  // Writes the header line, after a UTF-8 byte-order mark when asked: a
  // spreadsheet reads a CSV without one in the system's code page.
  CsvRows(std::ostream& out, bool byteOrderMark);
  void Add(const ShiftRow& row);

 private:
  std::ostream& out_;
  uint64_t number_ = 0;
};

}  // namespace tq3host::report
