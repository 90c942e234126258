/*
 * Reads a set of module logs and turns them into a report page, a CSV file or both.
 * WriteShiftReport opens the outputs and lets ReadShift drive: entries come out of the
 * EntryPipeline, go into the ShiftAssembler, and each row it completes passes through the ledger,
 * the station check and the summary before the callback writes it out. The summary is complete
 * only when ReadShift returns, so the page is finished after that, and a PendingFile takes its
 * final name last.
 */
#include "host/cli/report/Report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>

#include "host/cli/report/CsvRows.h"
#include "host/cli/report/EntryPipeline.h"
#include "host/cli/report/LogFileOrder.h"
#include "host/cli/report/LogFileSet.h"
#include "host/cli/report/LogParts.h"
#include "host/cli/report/Progress.h"
#include "host/cli/report/ReportPage.h"
#include "host/cli/report/SecondLook.h"
#include "host/cli/report/ShiftAssembler.h"
#include "host/cli/report/ShiftLedger.h"
#include "logging/LogVocabulary.h"

namespace tq3host::report {

namespace {

namespace fs = std::filesystem;

// A place in the whole set of logs. Line numbers count within one part, so two positions compare
// by part first.
struct Position {
  size_t part = 0;
  uint64_t line = 0;
};

// Calls `use` with every entry of the parts, and with the part and the bytes
// read so far.
template <typename Use>
void ForEachEntry(const std::vector<LogPart>& parts, Use&& use) {
  // Bytes of the parts already finished, so the count runs on across parts: 20 bytes into the
  // second part, after a first of 100, gives 120.
  uint64_t before = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::unique_ptr<ByteStream> stream = OpenLogPart(parts[i]);
    LineReader lines(*stream);
    EntryReader entries(lines, parts[i].name);
    LogEntry entry;
    while (entries.Next(entry)) use(i, std::move(entry), before + lines.BytesRead());
    before += lines.BytesRead();
  }
}

// Needs a full pass of its own, because the last start is known only at the end. Without any start
// the result is empty, and ReadShift then takes every entry.
std::optional<Position> LastStart(const std::vector<LogPart>& parts) {
  std::optional<Position> last;
  ForEachEntry(parts, [&](size_t part, LogEntry&& entry, uint64_t) {
    if (entry.kind == LogLineKind::Start) last = Position{part, entry.place.line};
  });
  return last;
}

// Which stations' logs begin after their log-in: the first event each
// station shows should be a log-in (or the station's start).
class StationStarts {
 public:
  void Add(const ShiftRow& row) {
    if (row.kind != RowKind::Command || row.facts.stationCode.empty()) return;
    // The emplace fails for a station already seen, so only its first command is judged.
    if (!first_.emplace(row.facts.stationCode, row.facts.situation).second) return;
    // Only the first late station is kept, and the notice names that one alone.
    if (row.facts.situation != "21" && row.facts.situation != "1" && late_.empty()) {
      late_ = row.facts.stationCode;
      lateTime_ = ShownTime(row);
    }
  }
  // "" when every station begins with a log-in.
  std::string Notice() const {
    if (late_.empty()) return "";
    return "The logs begin after the shift's first log-in: the first event of station " + late_ + " (" +
           lateTime_ + ") is not a log-in.";
  }

 private:
  std::map<std::string, std::string> first_;
  std::string late_, lateTime_;
};

// A file written beside its name and put in place once completed; removed
// unless it was.
class PendingFile {
 public:
  explicit PendingFile(const std::string& page) : page_(page), path_(page + ".part") {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("cannot write " + path_.string());
  }
  // Without Complete, as when reading throws, the .part file is removed and an earlier file under
  // the final name stays untouched. The stream is closed first because Windows refuses to delete
  // an open file.
  ~PendingFile() {
    if (!done_) {
      out_.close();
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  std::ostream& Stream() { return out_; }
  void Complete() {
    // Closing flushes the last buffered bytes, so a full disk can show only here; the check has to
    // come before the rename.
    out_.close();
    if (!out_) throw std::runtime_error("cannot write " + path_.string());
    fs::rename(path_, page_);
    // Set last: if the rename throws, the destructor still removes the .part file.
    done_ = true;
  }

 private:
  fs::path page_;
  fs::path path_;
  std::ofstream out_;
  bool done_ = false;
};

}  // namespace

// SecondLookChoice throws for an unknown mark, and as the request is built first, that happens
// before any output is opened.
ReportRequest RequestOf(const Options& options, std::vector<std::string> logFiles, bool fromLastStart) {
  ReportRequest request;
  request.logFiles = std::move(logFiles);
  request.fromLastStart = fromLastStart;
  request.page = options.report;
  request.csv = options.csv;
  request.csvBom = options.csvBom;
  request.pageOptions.secondLook = SecondLookChoice(options.marks);
  request.pageOptions.video = options.videoUrl;
  return request;
}

ShiftSummary ReadShift(const std::vector<std::string>& logFiles, bool fromLastStart,
                       const std::vector<std::string>& secondLook,
                       const std::function<void(const ShiftRow&)>& row) {
  LogFileSet files = ReadLogFileSet(logFiles);
  const std::vector<LogPart>& parts = files.parts;
  const std::optional<Position> start = fromLastStart ? LastStart(parts) : std::nullopt;
  uint64_t total = 0;
  ShiftSummary summary;
  summary.secondLook = secondLook;
  summary.notices = std::move(files.notices);
  PartGaps gaps;
  for (const auto& part : parts) {
    total += part.size;
    summary.parts.push_back(part.name);
  }
  ShiftLedger ledger;
  StationStarts stations;
  ShiftAssembler assembler([&](ShiftRow&& done) {
    ledger.Add(done);
    stations.Add(done);
    summary.Add(done);
    row(done);
  });
  Progress progress(total);
  // With no start to look for, the first entry already counts.
  bool started = !start;
  bool first = true;
  bool beginsWithStart = false;
  EntryPipeline pipeline(parts);
  pipeline.ForEach([&](size_t part, LogEntry&& entry, XmlFacts&& xml, uint64_t bytes) {
    if (!started) {
      if (part < start->part || (part == start->part && entry.place.line < start->line)) return;
      started = true;
    }
    // Judges the first entry that is kept, not the first in the files.
    if (first) beginsWithStart = entry.kind == LogLineKind::Start;
    first = false;
    gaps.Add(part, entry.logTime);
    if (entry.kind == LogLineKind::Start)
      if (const std::optional<int32_t> level = ReadStartLevel(entry.text)) summary.levels.push_back(*level);
    if (!entry.logTime.empty()) {
      // The first time is set once and the last is overwritten; entries without a time change
      // neither.
      if (summary.firstWritten.empty()) summary.firstWritten = entry.logTime;
      summary.lastWritten = entry.logTime;
    }
    // The entry is moved away here, so whatever is needed from it has to be read above.
    assembler.Add(std::move(entry), std::move(xml));
    progress.Show(bytes, summary.rows);
  });
  // Rows reach the ledger and the station check only through the assembler's callback, so both are
  // asked for their verdicts after this.
  assembler.Finish();
  summary.starts = assembler.Starts();
  for (auto& notice : gaps.Notices(parts)) summary.notices.push_back(std::move(notice));
  // One start at level 1 is enough, even when the other starts logged another level.
  summary.incomplete = ledger.TitlesOnly() ||
                       std::find(summary.levels.begin(), summary.levels.end(), 1) != summary.levels.end();
  const std::string from =
      summary.firstWritten.empty() ? "" : " The first time it shows is " + summary.firstWritten + ".";
  if (!first && !beginsWithStart)
    summary.coverage =
        "The oldest log read does not begin with the module's start: earlier lines were rotated "
        "away or removed, and this report lacks the start of the shift." +
        from;
  // The sentence about the first time appears once: with the coverage text above if there is one,
  // otherwise behind the station notice.
  if (const std::string late = stations.Notice(); !late.empty())
    summary.coverage += (summary.coverage.empty() ? "" : " ") + late + (summary.coverage.empty() ? from : "");
  return summary;
}

ShiftSummary WriteShiftReport(const ReportRequest& request) {
  // Declared before the page and CSV writers, which use their streams, so that the files are
  // destroyed after them.
  std::optional<PendingFile> pageFile, csvFile;
  std::optional<ReportPage> html;
  std::optional<CsvRows> csv;
  if (!request.page.empty()) {
    pageFile.emplace(request.page);
    html.emplace(pageFile->Stream(), NewNonce(), request.pageOptions);
    html->Begin();
  }
  if (!request.csv.empty()) {
    csvFile.emplace(request.csv);
    csv.emplace(csvFile->Stream(), request.csvBom);
  }
  const ShiftSummary summary = ReadShift(request.logFiles, request.fromLastStart,
                                         request.pageOptions.secondLook, [&](const ShiftRow& row) {
                                           if (html) html->Add(row);
                                           if (csv) csv->Add(row);
                                         });
  // Reached only when all rows were read; if ReadShift throws, neither file is put in place.
  if (html) {
    html->Finish(summary);
    pageFile->Complete();
  }
  if (csv) csvFile->Complete();
  return summary;
}

std::string ReportLine(const std::string& page, const ShiftSummary& summary) {
  std::string line = "shift report " + page + ": " + std::to_string(summary.commands) + " title commands, " +
                     std::to_string(summary.failures) + " failures, " + std::to_string(summary.unreadable) +
                     " unreadable, " + std::to_string(summary.marked) + " for a second look";
  for (const auto& notice : summary.notices) line += "\nnotice: " + notice;
  return line;
}

// Errors leave as exceptions, so a return means the report was written. The printed line names the
// CSV file when no page was asked for.
int Report(const Options& options) {
  const ShiftSummary summary = WriteShiftReport(RequestOf(options, options.inputs, false));
  std::printf("%s\n", ReportLine(options.report.empty() ? options.csv : options.report, summary).c_str());
  return 0;
}

}  // namespace tq3host::report
