#pragma once
// Why a row is a failure or cannot be read, in words a supervisor reads; the
// log's own text stays with the row as it was written.
#include <string>

#include "host/cli/report/ShiftRow.h"

namespace tq3host::report {

// "" for a title command without failures.
std::string PlainReason(const ShiftRow& row);

}  // namespace tq3host::report
