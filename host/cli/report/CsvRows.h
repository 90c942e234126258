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
  // Writes the header line.
  explicit CsvRows(std::ostream& out);
  void Add(const ShiftRow& row);

 private:
  std::ostream& out_;
  uint64_t number_ = 0;
};

}  // namespace tq3host::report
