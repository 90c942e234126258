// The report page: no text from the log can leave the data block it stands
// in, end up as markup, or run as script.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "host/cli/report/Compressed.h"
#include "host/cli/report/Json.h"
#include "host/cli/report/PageFormat.h"
#include "host/cli/report/ReportPage.h"

namespace {

using namespace tq3host::report;

std::string Json(const std::string& text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

TEST(ReportJson, WritesEveryTextAsInertJson) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"Table 5", "\"Table 5\""},
      {"</script><script>alert(1)</script>",
       "\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""},
      {"<!-- & -->", "\"\\u003c!-- \\u0026 --\\u003e\""},
      {"\"quoted\" \\ back", "\"\\\"quoted\\\" \\\\ back\""},
      {"line\r\nbreak\ttab\x01\x7f", "\"line\\r\\nbreak\\ttab\\u0001\\u007f\""},
      {"\xe2\x80\xa8 \xe2\x80\xa9", "\"\\u2028 \\u2029\""},
      {"\xd0\x97\xd0\xb0\xd0\xbb \xf0\x9f\x98\x80", "\"\xd0\x97\xd0\xb0\xd0\xbb \xf0\x9f\x98\x80\""},
      // What is not UTF-8: a stray byte, an overlong form, a surrogate, a cut sequence.
      {"a\xff"
       "b",
       "\"a\\ufffdb\""},
      {"\xc0\xbc", "\"\\ufffd\\ufffd\""},
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"\xe2\x82", "\"\\ufffd\\ufffd\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Json(c.text), c.json) << c.text;
}

TEST(ReportPage, DataStaysInItsBlockAndOnlyThePageScriptRuns) {
  // Closes a script block, opens one of its own and ends with an open comment, so a single
  // unescaped copy would change how the rest of the page is parsed.
  const std::string hostile = "</script><script>document.body.dataset.pwned=1</script><!--";
  ShiftRow row;
  row.facts.person = hostile;
  row.facts.stationName = hostile;
  row.title = "<ScreenCheck Table=\"" + hostile + "\"/>";
  row.notes = {hostile};
  row.logText = hostile;
  ShiftSummary summary;
  // The summary takes the same row, so the hostile names also go through the summary's path to the
  // page.
  summary.Add(row);
  summary.parts = {hostile};

  std::ostringstream out;
  ReportPage page(out, "0123456789abcdef0123456789abcdef", PageOptions{});
  page.Begin();
  page.Add(row);
  page.Finish(summary);
  const std::string html = out.str();

  EXPECT_EQ(html.find("pwned=1</script>"), std::string::npos);
  size_t scripts = 0, nonced = 0;
  // Moves on by one character, not past the closing tag, so a "<script" smuggled into a data block
  // is found too and raises the count.
  for (size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at + 1)) {
    ++scripts;
    const size_t end = html.find("</script>", at);
    ASSERT_NE(end, std::string::npos);
    const std::string tag = html.substr(at, html.find('>', at) - at);
    // The tag is cut before its '>', hence the extra 1. In "<script>ab</script>" the tag has 7
    // characters, the data starts at 8 and the end is at 10, so the length is 10 - 0 - 7 - 1 = 2.
    const std::string data = html.substr(at + tag.size() + 1, end - at - tag.size() - 1);
    if (tag.find("type=\"application/json\"") != std::string::npos) {
      // A data block holds JSON only, without a single '<' of its own.
      EXPECT_EQ(data.find('<'), std::string::npos) << data;
    } else if (tag.find("type=\"application/octet-stream\"") != std::string::npos) {
      // The documents: base64 alone.
      EXPECT_EQ(data.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                std::string::npos)
          << data;
    } else {
      // Compares the whole tag, so a script of an unexpected type, without the nonce or with a
      // further attribute fails here.
      EXPECT_EQ(tag, "<script nonce=\"0123456789abcdef0123456789abcdef\"");
      ++nonced;
    }
  }
  EXPECT_EQ(scripts, 4u);  // the rows, their documents, the summary, the page's script
  EXPECT_EQ(nonced, 1u);
  EXPECT_NE(html.find("script-src 'nonce-0123456789abcdef0123456789abcdef'"), std::string::npos);
  EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
}

// The script reads every field of the format by its name, and no name the
// format does not have.
TEST(ReportPage, TheScriptUsesExactlyTheFormatsNames) {
  const std::string script(kPageScript);
  std::set<std::string> used;
  // The word boundary keeps a longer name that merely ends in a table's name, such as ARROW.x,
  // from counting as ROW.x.
  const std::regex reference(R"(\b(ROW|SUMMARY|STATION|KIND|MARK|DOC)\.([A-Za-z]+))");
  for (std::sregex_iterator it(script.begin(), script.end(), reference), end; it != end; ++it)
    used.insert((*it)[1].str() + "." + (*it)[2].str());
  std::set<std::string> defined;
  for (const auto& table : kPageFormat)
    for (const char* field : table.fields) defined.insert(std::string(table.name) + "." + field);
  std::vector<std::string> unknown, unused;
  // set_difference needs both ranges sorted, which std::set provides. It runs once in each
  // direction, so a field renamed on one side only shows up in both lists.
  std::set_difference(used.begin(), used.end(), defined.begin(), defined.end(), std::back_inserter(unknown));
  std::set_difference(defined.begin(), defined.end(), used.begin(), used.end(), std::back_inserter(unused));
  EXPECT_EQ(unknown, std::vector<std::string>{}) << "names the format does not have";
  EXPECT_EQ(unused, std::vector<std::string>{}) << "fields the script never reads";
  const std::string tables = FormatScript();
  EXPECT_NE(tables.find("var ROW = {number: 0, kind: 1,"), std::string::npos) << tables;
}

std::string FromBase64(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    // Each character adds 6 bits, and a byte is taken from the top once 8 are there. For "YWI="
    // the count goes 6, 12 (gives 'a', leaves 4), 10 (gives 'b', leaves 2); the '=' then ends the
    // loop and the 2 padding bits are dropped. A character outside the alphabet would spoil the
    // bits, so the input must be pure base64.
    bits = (bits << 6) | static_cast<uint32_t>(alphabet.find(c));
    if ((count += 6) >= 8) bytes += static_cast<char>((bits >> (count -= 8)) & 0xFF);
  }
  return bytes;
}

// The documents come back whole from what the page holds, whatever their
// length (base64 pads one and two bytes differently).
TEST(ReportPage, CompressedDocumentsOpenAgain) {
  for (const std::string& text : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                  std::string(100000, '<') + "\xd0\x97"}) {
    const std::string encoded = DeflateBase64(text);
    EXPECT_EQ(encoded.size() % 4, 0u);
    const std::string deflated = FromBase64(encoded);
    // One byte more than expected: an empty text still has a buffer, and a result one byte too
    // long shows up as a difference instead of being cut.
    std::string inflated(text.size() + 1, '\0');
    // Goes in as the buffer's capacity and comes back as the real length, which the resize below
    // relies on. uncompress reads the zlib format, so raw deflate or gzip data would fail.
    uLongf size = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(
        uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                   reinterpret_cast<const Bytef*>(deflated.data()), static_cast<uLong>(deflated.size())),
        Z_OK);
    inflated.resize(size);
    EXPECT_EQ(inflated, text);
  }
}

TEST(ReportPage, EveryPageHasANonceOfItsOwn) {
  const std::string nonce = NewNonce();
  EXPECT_EQ(nonce.size(), 32u);
  EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos);
  // A second call must differ; a constant of the right length and digits would pass the two checks
  // above.
  EXPECT_NE(nonce, NewNonce());
}

}  // namespace
