// What each row of the shift report was worth and what changed in it, in
// plain words: from the order document's change log, from the back-office
// record, or from the title alone, whichever the log level leaves.
#include <gtest/gtest.h>

#include <sstream>

#include "host/cli/report/Amounts.h"
#include "host/cli/report/CsvRows.h"
#include "host/cli/report/PlainWords.h"
#include "host/cli/report/ShiftLedger.h"
#include "report_log_support.h"

namespace {

using namespace report_test;
using namespace tq3host::report;

// One ledger takes the rows in log order and fills in each row's worth in place. The order
// matters: a row can be measured against what earlier rows said of the same order.
std::vector<ShiftRow> Ledgered(const std::string& log) {
  std::vector<ShiftRow> rows = RowsOf(log);
  ShiftLedger ledger;
  for (auto& row : rows) ledger.Add(row);
  return rows;
}

// An empty list gives an empty string. The separator depends on what is already there, so an empty
// first text leaves no trace.
std::string Join(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += (out.empty() ? "" : "; ") + t;
  return out;
}

// "changes|voids|discounts|deleted order|deleted pre-check|takings|marks"
std::string Worth(const ShiftRow& row) {
  // The five figures are hundredths of the currency: 620 stands for 6.20.
  const RowWorth& w = row.worth;
  return WithoutIsolates(Join(w.changes)) + "|" + std::to_string(w.voids) + "|" +
         std::to_string(w.discounts) + "|" + std::to_string(w.deletedOrder) + "|" +
         std::to_string(w.deletedPrecheck) + "|" + std::to_string(w.takings) + "|" + Join(row.marks);
}

// The default sum of 1250 is the 12.50 that appears in expected texts of cases that set no sum.
Event With(const char* situation, const char* changeLog, const char* sum = "1250") {
  Event e;
  e.situation = situation;
  e.changeLog = changeLog;
  e.sum = sum;
  return e;
}

// Quantities are in thousandths and the price in hundredths: from 2000 to 1000 is one piece less
// at 6.20, which is worth 620.
const char* kLowered =
    "<Dish number=\"4\" changed=\"1\" oldvalue=\"2000\" newvalue=\"1000\" name=\"Pelmeni\" price=\"620\" "
    "quantity=\"1000\"><Manager name=\"Irina\"/></Dish>";

// The title and record the sender logs at level 1 for a lowered line.
std::string LoweredAtLevelOne() {
  // The units differ from the change log's: the record gives quantities as plain 2 and 1 and the
  // price as 6.20, while its total stays in hundredths. The worth must come out the same as for
  // kLowered.
  return Marker() + kDeclaration +
         "<ScreenCheck Table=\"Table 5\" Situation=\"3\" Sum=\"15.70\"><Sysparams UnitNum=\"1\" "
         "Time=\"2026-12-22T12:08:40\"/><Superlogin Name=\"Irina\"/><CheckLines>"
         "<CheckLine Name=\"Pelmeni\" Price=\"6.20\" Qnt=\"1.000\" Changed=\"2\"/>"
         "<Delete Name=\"Pelmeni\" Price=\"6.20\" Qnt=\"-1.000\"/></CheckLines></ScreenCheck>\r\n" +
         kDeclaration +
         "<Document item_code=\"3\"><SysParams><unit_code>1</unit_code></SysParams><Order><item_code>1042"
         "</item_code><item_total>1570</item_total></Order><ChangedItem><changed>1</changed><oldvalue>2</"
         "oldvalue>"
         "<newvalue>1</newvalue><Manager><item_name>Irina</item_name></Manager><Item><CheckLine>"
         "<item_name>Pelmeni</item_name><item_price>6.20</item_price><item_count>1.000</item_count></"
         "CheckLine>"
         "</Item></ChangedItem></Document>\r\n";
}

// The title alone (test mode): the line stands at zero, so it was removed.
std::string RemovedByTheTitle() {
  // The quantity left is 0.000 and the Delete line takes away 2.000, so the worth is 2 x 6.20 =
  // 12.40.
  const std::string title =
      kDeclaration +
      "<ScreenCheck Table=\"Table 5\" Situation=\"3\" Sum=\"9.50\"><Sysparams UnitNum=\"1\"/><CheckLines>"
      "<CheckLine Name=\"Pelmeni\" Price=\"6.20\" Qnt=\"0.000\" Changed=\"2\"/>"
      "<Delete Name=\"Pelmeni\" Price=\"6.20\" Qnt=\"-2.000\"/></CheckLines></ScreenCheck>\r\n";
  // The record is empty and the last argument turns on test mode, so the ledger has only the title
  // to go by.
  return Written([&](const TLogWriter& log) { log.Sent(title, ""); }, 58, 204, true);
}

TEST(ShiftLedger, SaysWhatChangedAndWhatItWasWorth) {
  const char* removedTwo =
      "<Dish number=\"7\" deleted=\"1\" oldvalue=\"2000\" newvalue=\"0\" name=\"Pelmeni\" price=\"620\"/>";
  // Money is counted under one heading only. A deleted order puts its 1240 under the deleted order
  // and leaves the voids at 0, although its line was removed too. The deleted pre-check is worth
  // the order's sum of 1250, not the 1240 in its own record.
  const struct {
    const char* name;
    std::string log;
    std::string worth;
  } cases[] = {
      {"a lowered quantity from the change log", Processed(With("3", kLowered)),
       "Pelmeni lowered from 2 to 1: 1 x 6.20 = 6.20, confirmed by Irina|620|0|0|0|0|lowered; manager"},
      {"after an earlier row of the order: its sum before and after",
       Processed(With("3", "", "2190")) + Processed(With("3", kLowered, "1570")),
       "Pelmeni lowered from 2 to 1: 1 x 6.20 = 6.20, confirmed by Irina; Order sum 21.90 -> "
       "15.70|620|0|0|0|0|"
       "lowered; manager"},
      {"the same from the record at level 1", LoweredAtLevelOne(),
       "Pelmeni lowered from 2 to 1: 1 x 6.20 = 6.20, confirmed by Irina|620|0|0|0|0|lowered; manager"},
      {"a removed line from the title alone", RemovedByTheTitle(),
       "Pelmeni removed: 2 x 6.20 = 12.40|1240|0|0|0|0|removed"},
      {"a deleted check the document names no check of: the order's sum in it",
       Processed(With("3", "", "2190")) + Processed(With("14", removedTwo, "1240")),
       "Order deleted; it held 12.40; Pelmeni removed: 2 x 6.20 = 12.40|0|0|1240|0|0|order-deleted; removed"},
      {"a deleted pre-check",
       Processed(With("16",
                      "<PrintCheck number=\"8\" deleted=\"1\" bill=\"1\" amount=\"1240\">"
                      "<Manager name=\"Irina\"/></PrintCheck>")),
       "Pre-check deleted; it was for 12.50, confirmed by Irina|0|0|0|1250|0|precheck-deleted; manager"},
      // The money of a discount or void is what the order holds; its record only tells of it.
      {"a discount's record",
       Processed(With("3", "<Discount number=\"4\" new=\"1\" name=\"Happy\" amount=\"-60\"/>")),
       "Discount Happy: -0.60|0|0|0|0|0|discount"},
      {"a closed order", Processed(With("5", "")), "Order closed: 12.50 taken|0|0|0|0|1250|"},
      {"money given back",
       Processed(With("4", "<Pay number=\"6\" new=\"1\" name=\"Cash\" amount=\"-1250\"/>")),
       "Payment Cash returned: -12.50|0|0|0|0|0|payment-returned"},
      {"a void", Processed(With("3", "<Void number=\"3\" name=\"Tea\" quantity=\"1000\" amount=\"150\"/>")),
       "Void of Tea 1: 1.50|0|0|0|0|0|void"},
  };
  for (const auto& c : cases) {
    const auto rows = Ledgered(c.log);
    ASSERT_FALSE(rows.empty()) << c.name;
    // Only the last row is compared; a row before it is there to give the ledger the order's
    // earlier sum, such as 21.90 before 15.70.
    EXPECT_EQ(Worth(rows.back()), c.worth) << c.name;
  }
}

// A host that repeats the order's earlier changes in each document: each
// change counts once, in the row that made it.
TEST(ShiftLedger, AChangeRepeatedInALaterDocumentCountsOnce) {
  // The second document carries the lowered line again, followed by one new line.
  const std::string both = std::string(kLowered) + "<Dish number=\"5\" new=\"1\" name=\"Tea\"/>";
  const auto rows =
      Ledgered(Processed(With("3", kLowered, "1570")) + Processed(With("3", both.c_str(), "1720")));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Worth(rows[0]),
            "Pelmeni lowered from 2 to 1: 1 x 6.20 = 6.20, confirmed by Irina|620|0|0|0|0|lowered; manager");
  // The lowered line is neither told nor counted again. The sum rose from 15.70 to 17.20, which
  // the row does not mention, while the fall in the table above is told.
  EXPECT_EQ(Worth(rows[1]), "Tea added|0|0|0|0|0|");
}

TEST(ShiftLedger, ARowWithoutATimeGetsTheLogsTimeBeforeIt) {
  const auto rows = Ledgered(Processed(With("3", "")) + "garbage\r\n");
  ASSERT_EQ(rows.size(), 2u);
  // The row's own time stays empty, so that a borrowed time is not taken for its own; the time of
  // the row before goes into writtenAfter.
  EXPECT_EQ(rows[1].logTime, "");
  EXPECT_EQ(rows[1].writtenAfter, "2026-12-24 09:02:58.204");
}

// Numbers as the stylesheets read them, by XPath's number().
TEST(Amounts, ReadsNumbersAsXPathDoes) {
  // The result is scaled by the number of decimals: 6.20 with 2 gives 620, and 2 with 3 gives
  // 2000. White space around a number is allowed, but not inside it. A plus sign, an exponent or a
  // comma gives no value at all.
  const struct {
    const char* text;
    int decimals;
    std::optional<int64_t> value;
  } cases[] = {
      {"6.20", 2, 620},
      {".50", 2, 50},
      {"-.60", 2, -60},
      {"1250", 0, 1250},
      {"2", 3, 2000},
      {"1.5", 3, 1500},
      {"-1.000", 3, -1000},
      {" 29950 ", 0, 29950},
      {"\t-1.5\n", 3, -1500},
      {"0.125", 3, 125},
      {"NaN", 2, std::nullopt},
      {"", 2, std::nullopt},
      {".", 2, std::nullopt},
      {"1 000", 0, std::nullopt},
      {"100,50", 2, std::nullopt},
      {"+5", 0, std::nullopt},
      {"1e30", 0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text, c.decimals), c.value) << c.text;
  // A price in hundredths times a quantity in thousandths is divided by 1000: 620 x 2000 / 1000 =
  // 1240.
  EXPECT_EQ(Times(620, 2000), 1240);
  EXPECT_EQ(Times(333, 1500), 500);  // 4.995, half away from zero
  EXPECT_EQ(Times(-333, 1500), -500);
  // No text of the log overflows a product or a sum.
  const std::optional<int64_t> huge = ReadNumber("9999999999999", 2);
  ASSERT_TRUE(huge);
  EXPECT_EQ(ReadNumber("99999999999999", 2), std::nullopt);  // beyond kMaxAmount
  // The factors are near 10^15 each, so their product of about 10^30 would not fit in 64 bits. The
  // result stops at kMaxAmount, with the sign kept in the next line, and sums stop there too.
  EXPECT_EQ(Times(*huge, *ReadNumber("999999999999", 3)), kMaxAmount);
  EXPECT_EQ(Times(-*huge, *huge), -kMaxAmount);
  EXPECT_EQ(Plus(kMaxAmount, kMaxAmount), kMaxAmount);
  // The whole part of -60 hundredths is 0, which has no sign, so the minus must be written
  // separately. Quantities drop their trailing zeros.
  EXPECT_EQ(FormatMoney(-60), "-0.60");
  EXPECT_EQ(FormatQuantity(1500), "1.5");
}

TEST(CsvRows, QuotesAsRfc4180AndKeepsFormulasText) {
  ShiftRow row;
  // A leading equals sign would make a spreadsheet run the text as a formula, so the cell gets an
  // apostrophe in front, and its quotes are doubled. The negative sum below begins with a minus
  // but stays a plain number.
  row.facts.person = "=HYPERLINK(\"x\")";
  row.facts.table = "Fish, \"Chips\"\nand more";
  row.worth.sum = -1250;
  row.place = {"orbvidt.log", 7};
  std::ostringstream out;
  CsvRows csv(out, false);
  csv.Add(row);
  const std::string text = out.str();
  // The header comes out with the first row and ends at the first CR LF. The lone line feed in the
  // table's name stays inside its quotes and does not end the row.
  const std::string header = text.substr(0, text.find("\r\n"));
  EXPECT_EQ(header.rfind("number,kind,event time,written,station,", 0), 0u) << header;
  const std::string line = text.substr(header.size() + 2);
  EXPECT_EQ(line,
            "1,command,,,,,,\"'=HYPERLINK(\"\"x\"\")\",,\"Fish, \"\"Chips\"\"\nand more\",,-12.50,,,,,,,,,,,,"
            "orbvidt.log:7\r\n");
}

}  // namespace
