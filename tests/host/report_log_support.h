#pragma once
// Log texts as the module writes them, for the report's tests: the sender's
// document, title and record, the host's and the sender's stamped lines.
#include <string>
#include <vector>

#include "host/cli/report/ShiftRow.h"

namespace report_test {

inline const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// A stamped message of the module at 09:02:<second>, ended as the log ends it.
std::string Stamped(const std::string& message, int second = 57);
// The time alone: a title command goes out.
std::string Marker(int second = 58);

struct Event {
  std::string situation = "3";
  std::string station = "Hall 1";
  std::string person = "Anna";
  std::string table = "Table 5";
  std::string sum = "1250";
  std::string changeLog;  // the ChangeLog element's content
};

// The document the sender logs at level 2 (with its previous document).
std::string Document(const Event& e);
// The title and the record the sender logs at level 1.
std::string Title(const Event& e);
std::string Record(const Event& e);
// All the sender writes at level 256 for one document.
std::string Processed(const Event& e);

// The rows of a log given as text.
std::vector<tq3host::report::ShiftRow> RowsOf(const std::string& log);

// "kind|situation|station|person|table|sum|marks": what a row shows.
std::string Describe(const tq3host::report::ShiftRow& row);

}  // namespace report_test
