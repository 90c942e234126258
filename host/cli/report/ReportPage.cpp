/*
 * Writes the shift report as HTML to a stream. The calls have to come as Begin, then Add for each
 * row, then Finish. Add fills two buffers, the rows as JSON and their documents, and each goes out
 * as a block when its own count is full; document blocks are first compressed on a second thread
 * while further rows are added. Finish empties both buffers, waits for the last compression and
 * adds the summary and the script. An error on the compression thread surfaces in the later call
 * that collects its block.
 */
#include "host/cli/report/ReportPage.h"

#include <algorithm>
#include <exception>
#include <random>

#include "host/cli/report/Compressed.h"
#include "host/cli/report/Json.h"
#include "host/cli/report/PageFormat.h"
#include "host/cli/report/Reasons.h"
#include "host/cli/report/SecondLook.h"
#include "platform/thread.h"

namespace tq3host::report {

namespace {

template <typename Table>
constexpr size_t Size(const Table& table) {
  return std::size(table);
}

// A missing value writes no field, which keeps "not known" apart from zero.
void OptionalNumber(JsonRecord& record, RowField field, const std::optional<int64_t>& value) {
  if (value) record.Number(field, *value);
}

// A length above 1 means a record already follows the bracket, so a comma is due; no records give
// "[]".
std::string Records(const std::vector<JsonRecord>& records) {
  std::string out = "[";
  for (const auto& r : records) {
    if (out.size() > 1) out += ',';
    r.AppendTo(out);
  }
  return out + "]";
}

}  // namespace

std::string NewNonce() {
  std::random_device random;
  std::string nonce;
  for (int i = 0; i < 4; ++i) {
    // Each draw gives 32 bits, written as eight digits from the top four bits down: 0x1A2B3C4D
    // becomes 1a2b3c4d. Four draws make the 32 digits.
    const uint32_t bits = random();
    for (int shift = 28; shift >= 0; shift -= 4) nonce += "0123456789abcdef"[(bits >> shift) & 0xF];
  }
  return nonce;
}

// The stream is held by reference and has to outlive the page.
ReportPage::ReportPage(std::ostream& out, std::string nonce, PageOptions options)
    : out_(out), nonce_(std::move(nonce)), options_(std::move(options)) {}

// The policy names the nonce that Finish puts on the script element; if the two differed, the
// browser would not run the script.
void ReportPage::Begin() {
  out_ << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
          "'unsafe-inline'; "
       << "script-src 'nonce-" << nonce_ << "'; base-uri 'none'; form-action 'none'\">\n"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       << "<title>Shift report</title>\n<style>" << kPageStyle << "</style>\n</head>\n<body>\n"
       << "<header id=\"summary\"><h1>Shift report</h1></header>\n"
       << "<noscript><p class=\"notice\">This report shows its rows with JavaScript, which is "
          "off.</p></noscript>\n"
       << "<main id=\"report\"></main>\n";
}

void ReportPage::Add(const ShiftRow& row) {
  // Rows are numbered from 1.
  ++number_;
  JsonRecord r(Size(kRowFields));
  const EventFacts& f = row.facts;
  r.Number(RowField::number, static_cast<long long>(number_));
  r.Text(RowField::kind, KindName(row.kind));
  r.Text(RowField::key, KindKey(row));
  std::string eventTime = f.eventTime;
  // Position 10 follows the date in an ISO time: 2024-05-01T12:30:00 is shown as 2024-05-01
  // 12:30:00. Shorter or other texts stay as they are.
  if (eventTime.size() > 10 && eventTime[10] == 'T') eventTime[10] = ' ';
  r.Text(RowField::eventTime, eventTime);
  r.Text(RowField::written, row.logTime);
  r.Text(RowField::writtenAfter, row.writtenAfter);
  r.Text(RowField::station, f.stationCode);
  // Names the summary gives for the station and the event are not written
  // again on each row.
  if (!f.stationCode.empty()) {
    // The first name that is not empty becomes the station's known name; only a row that differs
    // from it carries its own.
    std::string& known = stationNames_[f.stationCode];
    if (known.empty()) known = f.stationName;
    if (f.stationName != known) r.Text(RowField::stationName, f.stationName);
  }
  const std::string event = SituationName(f.situation, f.documentName);
  // The emplace keeps the first event name seen for the key and returns it, so a later command
  // writes its name only when it differs. Rows that are not commands never reach the emplace.
  if (row.kind == RowKind::Command && kindNames_.emplace(KindKey(row), event).first->second != event)
    r.Text(RowField::event, event);
  // For a situation without a name in the report, the event is the document name itself and is not
  // repeated.
  if (f.documentName != event) r.Text(RowField::documentName, f.documentName);
  r.Text(RowField::person, f.person);
  r.Text(RowField::manager, f.manager);
  r.Text(RowField::table, f.table);
  r.Text(RowField::order, f.orderNumber);
  const RowWorth& w = row.worth;
  OptionalNumber(r, RowField::sum, w.sum);
  OptionalNumber(r, RowField::worth, w.Total());
  r.Number(RowField::takings, w.takings);
  r.Number(RowField::voids, w.voids);
  r.Number(RowField::discounts, w.discounts);
  r.Number(RowField::surcharges, w.surcharges);
  r.Number(RowField::deletedOrder, w.deletedOrder);
  r.Number(RowField::deletedPrecheck, w.deletedPrecheck);
  r.Texts(RowField::changes, w.changes);
  r.Texts(RowField::marks, row.marks);
  r.Text(RowField::reason, PlainReason(row));
  r.Texts(RowField::notes, row.notes);
  r.Text(RowField::place, row.place.part + ":" + std::to_string(row.place.line));
  // Opens the array or separates the rows; FlushRows adds the closing bracket.
  rows_ += inBlock_ == 0 ? "[" : ",\n";
  r.AppendTo(rows_);
  if (++inBlock_ == kRowsPerBlock) FlushRows();

  // Each row adds exactly one document record, even when its texts are empty. So row n lies in
  // document block (n - 1) / 128 at place (n - 1) % 128: row 300 is in block 2 at place 43, both
  // counted from 0.
  JsonRecord d(Size(kDocFields), Markup::Kept);
  d.Text(DocField::title, row.title);
  d.Text(DocField::record, row.record);
  d.Text(DocField::logText, row.logText);
  docs_ += docsInBlock_ == 0 ? "[" : ",";
  d.AppendTo(docs_);
  if (++docsInBlock_ == kDocsPerBlock) FlushDocs();
}

void ReportPage::FlushRows() {
  // An empty buffer has no opening bracket, so writing it would leave a lone "]".
  if (inBlock_ == 0) return;
  out_ << "<script type=\"application/json\" class=\"rows\">" << rows_ << "]</script>\n";
  rows_.clear();
  inBlock_ = 0;
}

// A block compressed on a thread of its own, and what came of it.
struct ReportPage::Compression {
  std::string text;
  std::exception_ptr failure;
  // Last: joined before the rest goes.
  std::unique_ptr<platform::Thread> thread;
};

// Defined here because the unique_ptr needs the complete Compression type to delete it.
ReportPage::~ReportPage() = default;

void ReportPage::FlushDocs() {
  if (docsInBlock_ == 0) return;
  docs_ += ']';
  // A block is compressed on a thread of its own while the next is read;
  // the blocks go out in their order.
  WriteCompressed();
  compressing_ = std::make_unique<Compression>();
  // The job is held by reference: it lives on the heap, so moving the pointer to it later does not
  // move it. The text is moved into the thread, which leaves docs_ free for the next rows.
  compressing_->thread = std::make_unique<platform::Thread>([&job = *compressing_, docs = std::move(docs_)] {
    try {
      job.text = DeflateBase64(docs);
    } catch (...) {
      // An exception that left the thread's function would end the program, so it is kept and
      // thrown again after Join.
      job.failure = std::current_exception();
    }
  });
  // A moved-from string has no specified content; clearing it makes it a sound start for the next
  // block.
  docs_.clear();
  docsInBlock_ = 0;
}

void ReportPage::WriteCompressed() {
  if (!compressing_) return;
  // Taking the job out first means a second call writes nothing, also after a rethrown failure.
  const std::unique_ptr<Compression> done = std::move(compressing_);
  done->thread->Join();
  if (done->failure) std::rethrow_exception(done->failure);
  out_ << "<script type=\"application/octet-stream\" class=\"docs\">" << done->text << "</script>\n";
}

void ReportPage::Finish(const ShiftSummary& summary) {
  // FlushDocs only starts the last compression, so WriteCompressed has to follow to get that block
  // out ahead of the summary.
  FlushRows();
  FlushDocs();
  WriteCompressed();
  JsonRecord s(Size(kSummaryFields));
  s.Number(SummaryField::rows, static_cast<long long>(summary.rows));
  s.Number(SummaryField::commands, static_cast<long long>(summary.commands));
  s.Number(SummaryField::failures, static_cast<long long>(summary.failures));
  s.Number(SummaryField::unreadable, static_cast<long long>(summary.unreadable));
  s.Number(SummaryField::starts, static_cast<long long>(summary.starts));
  s.Text(SummaryField::first, summary.first);
  s.Text(SummaryField::last, summary.last);
  s.Text(SummaryField::firstWritten, summary.firstWritten);
  s.Text(SummaryField::lastWritten, summary.lastWritten);
  s.Text(SummaryField::coverage, summary.coverage);
  std::vector<JsonRecord> stations;
  for (const auto& [code, station] : summary.stations) {
    JsonRecord st(Size(kStationFields));
    st.Text(StationField::code, code);
    st.Text(StationField::name, station.name);
    st.Number(StationField::rows, static_cast<long long>(station.rows));
    stations.push_back(std::move(st));
  }
  s.Raw(SummaryField::stations, Records(stations));
  std::vector<JsonRecord> kinds;
  for (const auto& [key, count] : summary.kinds) {
    JsonRecord k(Size(kKindFields));
    k.Text(KindField::key, key);
    const auto name = summary.kindNames.find(key);
    k.Text(KindField::name, name != summary.kindNames.end() ? name->second : "");
    k.Number(KindField::rows, static_cast<long long>(count));
    kinds.push_back(std::move(k));
  }
  s.Raw(SummaryField::kinds, Records(kinds));
  std::vector<JsonRecord> marks;
  // Goes through the rule table and not the counted marks, so a mark that no row has is listed
  // with 0.
  for (const auto& rule : kSecondLookRules) {
    JsonRecord m(Size(kMarkFields));
    m.Text(MarkField::id, rule.id);
    m.Text(MarkField::label, rule.label);
    const auto count = summary.marks.find(rule.id);
    m.Number(MarkField::rows, count != summary.marks.end() ? static_cast<long long>(count->second) : 0);
    const bool chosen = std::find(options_.secondLook.begin(), options_.secondLook.end(), rule.id) !=
                        options_.secondLook.end();
    m.Raw(MarkField::secondLook, chosen ? "true" : "false");
    marks.push_back(std::move(m));
  }
  s.Raw(SummaryField::marks, Records(marks));
  s.Texts(SummaryField::parts, summary.parts);
  s.Text(SummaryField::video, options_.video);
  s.Number(SummaryField::docsPerBlock, kDocsPerBlock);
  std::string levels = "[";
  // Levels 1 and 3 become "[1,3]", and no levels "[]".
  for (int32_t level : summary.levels) levels += (levels.size() > 1 ? "," : "") + std::to_string(level);
  s.Raw(SummaryField::levels, levels + "]");
  s.Raw(SummaryField::incomplete, summary.incomplete ? "true" : "false");
  s.Texts(SummaryField::notices, summary.notices);
  std::string json;
  s.AppendTo(json);
  out_ << "<script type=\"application/json\" id=\"summary-data\">" << json << "</script>\n"
       << "<script nonce=\"" << nonce_ << "\">\n"
       << FormatScript() << kPageScript << "</script>\n</body>\n</html>\n";
}

}  // namespace tq3host::report
