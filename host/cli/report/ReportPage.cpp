/*
 * Writes the report page front to back in one pass. Begin writes the head and the empty
 * containers, Add collects rows as JSON and writes them out a block at a time, and Finish writes
 * the last block, the summary and the script. They must be called in that order, with Begin and
 * Finish once each. The nonce in the policy that Begin writes must equal the one on the script tag
 * in Finish, or the browser refuses the script.
 */
#include "host/cli/report/ReportPage.h"

#include <algorithm>
#include <random>
#include <vector>

#include "host/cli/report/Json.h"
#include "host/cli/report/SecondLook.h"

namespace tq3host::report {

namespace {

// The most rows kept in memory before they are written: 2500 rows make blocks of 1000, 1000 and
// 500.
constexpr uint64_t kRowsPerBlock = 1000;

// Puts a comma before the key unless the object has just been opened, which it tells from the last
// character. The string must therefore not be empty, and the caller must append the value before
// the next key.
void Key(std::string& out, const char* key) {
  if (out.back() != '{') out += ',';
  out += '"';
  out += key;
  out += "\":";
}

void Text(std::string& out, const char* key, const std::string& value) {
  Key(out, key);
  AppendJsonString(out, value);
}

void Number(std::string& out, const char* key, uint64_t value) {
  Key(out, key);
  out += std::to_string(value);
}

}  // namespace

std::string NewNonce() {
  std::random_device random;
  std::string nonce;
  for (int i = 0; i < 4; ++i) {
    const uint32_t bits = random();
    // Takes four bits at a time from the top, so 0xa1b2c3d4 gives "a1b2c3d4"; four such draws make
    // the 32 digits.
    for (int shift = 28; shift >= 0; shift -= 4) nonce += "0123456789abcdef"[(bits >> shift) & 0xF];
  }
  return nonce;
}

ReportPage::ReportPage(std::ostream& out, std::string nonce) : out_(out), nonce_(std::move(nonce)) {}

void ReportPage::Begin() {
  out_ << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
          "'unsafe-inline'; "
       << "script-src 'nonce-" << nonce_ << "'; img-src data:; base-uri 'none'; form-action 'none'\">\n"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       << "<title>Shift report</title>\n<style>" << kPageStyle << "</style>\n</head>\n<body>\n"
       << "<header id=\"summary\"><h1>Shift report</h1></header>\n"
       << "<noscript><p class=\"notice\">This report shows its rows with JavaScript, which is "
          "off.</p></noscript>\n"
       << "<main id=\"report\"></main>\n";
}

void ReportPage::Add(const ShiftRow& row) {
  // Numbers run from 1 over the whole page and do not start again with a block.
  ++number_;
  // The first row of a block opens the JSON array; FlushRows closes it, so each block parses by
  // itself.
  rows_ += inBlock_ == 0 ? "[" : ",\n";
  rows_ += '{';
  Number(rows_, "n", number_);
  Text(rows_, "k", KindName(row.kind));
  Text(rows_, "key", KindKey(row));
  Text(rows_, "t", ShownTime(row));
  Text(rows_, "lt", row.logTime);
  Text(rows_, "sc", row.facts.stationCode);
  Text(rows_, "sn", row.facts.stationName);
  Text(rows_, "s", row.facts.situation);
  Text(rows_, "e", SituationName(row.facts.situation, row.facts.documentName));
  Text(rows_, "dn", row.facts.documentName);
  Text(rows_, "p", row.facts.person);
  Text(rows_, "m", row.facts.manager);
  Text(rows_, "tb", row.facts.table);
  Text(rows_, "o", row.facts.orderNumber);
  Text(rows_, "sum", row.facts.sum);
  Key(rows_, "mk");
  AppendJsonStrings(rows_, row.marks);
  Text(rows_, "ti", row.title);
  Text(rows_, "re", row.record);
  Key(rows_, "no");
  AppendJsonStrings(rows_, row.notes);
  Text(rows_, "tx", row.logText);
  Text(rows_, "pl", row.place.part + ":" + std::to_string(row.place.line));
  rows_ += '}';
  if (++inBlock_ == kRowsPerBlock) FlushRows();
}

void ReportPage::FlushRows() {
  // Nothing is pending when the row count is an exact multiple of the block size, or zero; without
  // this check a lone closing bracket would be written.
  if (inBlock_ == 0) return;
  out_ << "<script type=\"application/json\" class=\"rows\">" << rows_ << "]</script>\n";
  rows_.clear();
  inBlock_ = 0;
}

void ReportPage::Finish(const ShiftSummary& summary) {
  // The rows of the last, partly filled block must be out before the summary and the script
  // follow.
  FlushRows();
  std::string json = "{";
  Number(json, "rows", summary.rows);
  Number(json, "commands", summary.commands);
  Number(json, "failures", summary.failures);
  Number(json, "unreadable", summary.unreadable);
  Number(json, "marked", summary.marked);
  Number(json, "starts", summary.starts);
  Text(json, "first", summary.first);
  Text(json, "last", summary.last);
  Key(json, "stations");
  json += '[';
  for (const auto& [code, station] : summary.stations) {
    // The same test as in Key, for arrays: a comma goes before every object but the first.
    if (json.back() != '[') json += ',';
    json += '{';
    Text(json, "code", code);
    Text(json, "name", station.name);
    Number(json, "rows", station.rows);
    json += '}';
  }
  json += ']';
  Key(json, "kinds");
  json += '[';
  for (const auto& [key, count] : summary.kinds) {
    if (json.back() != '[') json += ',';
    json += '{';
    Text(json, "key", key);
    // A kind without an entry in kindNames is written with an empty name.
    const auto name = summary.kindNames.find(key);
    Text(json, "name", name != summary.kindNames.end() ? name->second : "");
    Number(json, "rows", count);
    json += '}';
  }
  json += ']';
  Key(json, "marks");
  json += '[';
  std::vector<std::string> listed;
  // Goes through the rules rather than the counts, so the marks appear in the table's order. A
  // mark shared by several rules, such as "Void", is listed once, and one that no row has is left
  // out.
  for (const auto& rule : kSecondLookRules) {
    const auto count = summary.marks.find(rule.mark);
    if (count == summary.marks.end() || std::find(listed.begin(), listed.end(), rule.mark) != listed.end())
      continue;
    listed.push_back(rule.mark);
    if (json.back() != '[') json += ',';
    json += '{';
    Text(json, "mark", rule.mark);
    Number(json, "rows", count->second);
    json += '}';
  }
  json += ']';
  Key(json, "parts");
  AppendJsonStrings(json, summary.parts);
  json += '}';
  // The script comes after all data blocks because an inline script runs as soon as the browser
  // reaches it, and by then the blocks must be in the document. The data blocks need no nonce,
  // since their type keeps them from being run.
  out_ << "<script type=\"application/json\" id=\"summary-data\">" << json << "</script>\n"
       << "<script nonce=\"" << nonce_ << "\">" << kPageScript << "</script>\n</body>\n</html>\n";
}

}  // namespace tq3host::report
