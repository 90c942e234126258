/*
 * Reads log files entry by entry, lets a ShiftAssembler make rows of them, and passes each
 * finished row to the summary and to the caller. WriteShiftReport is such a caller: it puts the
 * rows into a page under a temporary name, then the summary, and renames the file last. When only
 * the last start counts, the log is read twice, first to find that start and then to make the
 * rows.
 */
#include "host/cli/report/Report.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "host/cli/report/LogFileOrder.h"
#include "host/cli/report/LogParts.h"
#include "host/cli/report/Progress.h"
#include "host/cli/report/ReportPage.h"
#include "host/cli/report/ShiftAssembler.h"

namespace tq3host::report {

namespace {

namespace fs = std::filesystem;

struct Position {
  size_t part = 0;
  uint64_t line = 0;
};

// Calls `use` with every entry of the parts, and with the part and the bytes
// read so far.
template <typename Use>
void ForEachEntry(const std::vector<LogPart>& parts, Use&& use) {
  // Bytes of the parts already finished, so that the count handed on runs over the whole log and
  // can be set against the total size.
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

// Each start replaces the one before, so the last in reading order remains; nullopt means the log
// holds none.
std::optional<Position> LastStart(const std::vector<LogPart>& parts) {
  std::optional<Position> last;
  ForEachEntry(parts, [&](size_t part, LogEntry&& entry, uint64_t) {
    if (entry.kind == EntryKind::Start) last = Position{part, entry.place.line};
  });
  return last;
}

// The page file, removed unless it was completed.
class PendingPage {
 public:
  // The temporary name only adds a suffix, so the file lies in the page's own folder and an
  // earlier page stays untouched until the rename.
  explicit PendingPage(const std::string& page) : page_(page), path_(page + ".part") {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("cannot write " + path_.string());
  }
  ~PendingPage() {
    if (!done_) {
      out_.close();
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  std::ostream& Stream() { return out_; }
  void Complete() {
    // Closing writes out what is still buffered, so a full disk may show only here; the check must
    // come before the rename.
    out_.close();
    if (!out_) throw std::runtime_error("cannot write " + path_.string());
    fs::rename(path_, page_);
    // Set only after the rename, so that if anything throws before this the destructor removes the
    // partial file.
    done_ = true;
  }

 private:
  fs::path page_;
  fs::path path_;
  std::ofstream out_;
  bool done_ = false;
};

}  // namespace

ShiftSummary ReadShift(const std::vector<std::string>& logFiles, bool fromLastStart,
                       const std::function<void(const ShiftRow&)>& row) {
  const std::vector<LogPart> parts = ListLogParts(OldestFirst(logFiles));
  const std::optional<Position> start = fromLastStart ? LastStart(parts) : std::nullopt;
  uint64_t total = 0;
  ShiftSummary summary;
  for (const auto& part : parts) {
    total += part.size;
    summary.parts.push_back(part.name);
  }
  ShiftAssembler assembler([&](ShiftRow&& done) {
    // The summary counts the row before the caller gets it; progress.Show reads the same running
    // count.
    summary.Add(done);
    row(done);
  });
  Progress progress(total);
  // Without a start to look for, or when none was found, rows begin with the first entry.
  bool started = !start;
  ForEachEntry(parts, [&](size_t part, LogEntry&& entry, uint64_t bytes) {
    if (!started) {
      if (part < start->part || (part == start->part && entry.place.line < start->line)) return;
      started = true;
    }
    assembler.Add(std::move(entry));
    progress.Show(bytes, summary.rows);
  });
  // Hands out the rows still held, which reach the summary through the callback above, so the
  // summary is complete only after this.
  assembler.Finish();
  summary.starts = assembler.Starts();
  return summary;
}

ShiftSummary WriteShiftReport(const std::vector<std::string>& logFiles, const std::string& page,
                              bool fromLastStart) {
  PendingPage file(page);
  ReportPage html(file.Stream(), NewNonce());
  html.Begin();
  const ShiftSummary summary =
      ReadShift(logFiles, fromLastStart, [&](const ShiftRow& row) { html.Add(row); });
  html.Finish(summary);
  file.Complete();
  return summary;
}

std::string ReportLine(const std::string& page, const ShiftSummary& summary) {
  return "shift report " + page + ": " + std::to_string(summary.commands) + " title commands, " +
         std::to_string(summary.failures) + " failures, " + std::to_string(summary.unreadable) +
         " unreadable, " + std::to_string(summary.marked) + " for a second look";
}

int Report(const Options& options) {
  const ShiftSummary summary = WriteShiftReport(options.inputs, options.report, false);
  std::printf("%s\n", ReportLine(options.report, summary).c_str());
  return 0;
}

}  // namespace tq3host::report
