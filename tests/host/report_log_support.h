#pragma once
// Log texts for the report's tests, written by the module's own log writer:
// the sender's document, title and record, the host's and the sender's
// stamped lines.
#include <functional>
#include <string>
#include <vector>

#include "host/cli/report/ShiftRow.h"
#include "logging/LogVocabulary.h"
#include "standart/stdtypes/XmlDeclaration.h"

namespace report_test {

// The declaration line that begins a title, a record and a processed document.
inline const std::string kDeclaration = std::string(xml::kUtf8Declaration) + "\r\n";

// What `write` writes through the module's log writer, at the level that
// writes everything, stamped 24.12.2026 09:02:<second>:<millisecond>.
// In test mode a title goes without its record.
std::string Written(const std::function<void(const TLogWriter&)>& write, int second = 57,
                    int millisecond = 203, bool testMode = false);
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
// All the sender writes at the level that writes everything for one document.
std::string Processed(const Event& e);

// The rows of a log given as text.
std::vector<tq3host::report::ShiftRow> RowsOf(const std::string& log);

// "kind|situation|station|person|table|sum|marks": what a row shows.
std::string Describe(const tq3host::report::ShiftRow& row);

}  // namespace report_test
