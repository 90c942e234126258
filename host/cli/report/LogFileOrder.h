#pragma once
// The module's log files in the order they were written. The log writer
// keeps a live file and moves full ones aside under names of its own: a
// backup "<live>.bak", numbered "<base>.tx1" (newest) to "<base>.txN"
// (oldest), or date-stamped "<base>.YYYYMMDD<ext>" then "<base>.YYYYMMDD_1<ext>"
// and so on; any of these may carry ".zip" when archived.
#include <string>
#include <vector>

namespace tq3host::report {

// The files given, in any order, taken oldest first: within the files of one
// live log (same folder and base name), date-stamped ones by day and counter,
// then numbered ones from the highest number, then the backup, then the live
// file. The logs themselves keep the order in which their first file was
// given.
std::vector<std::string> OldestFirst(const std::vector<std::string>& paths);

}  // namespace tq3host::report
