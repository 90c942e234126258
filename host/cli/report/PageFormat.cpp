/*
 * Turns each record table of kPageFormat into one line of JavaScript that maps field names to
 * array positions.
 */
#include "host/cli/report/PageFormat.h"

namespace tq3host::report {

// A position is the field's index in its table, which is also its value in the matching enum. For
// STATION the line is "var STATION = {code: 0, name: 1, rows: 2};".
std::string FormatScript() {
  std::string script;
  for (const auto& table : kPageFormat) {
    script.append("var ").append(table.name).append(" = {");
    for (size_t i = 0; i < table.fields.size(); ++i)
      script.append(i ? ", " : "").append(table.fields[i]).append(": ").append(std::to_string(i));
    script += "};\n";
  }
  return script;
}

}  // namespace tq3host::report
