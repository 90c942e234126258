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
// file. Numbered files last written no later than the first dated day come
// before the dated ones instead: they are from before the days were set.
// The logs themselves keep the order in which their first file was given.
std::vector<std::string> OldestFirst(const std::vector<std::string>& paths);

// The files of the live log at `live` that are there: its rotated, dated and
// archived files beside it and the live file itself, oldest first.
std::vector<std::string> LogFilesOf(const std::string& live);

// In plain words, the rotated files that are missing between two of the
// files given (oldest first): a numbered file between two numbered ones or
// between one and the live file, a date-stamped file of a day's counter, or
// the days without an archive between two days with one.
std::vector<std::string> MissingFileNotices(const std::vector<std::string>& oldestFirst);

}  // namespace tq3host::report
