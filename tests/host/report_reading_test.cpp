// The shift report reads each document as the module and its stylesheets
// read it, and counts its money as the supervisor's rules say: one small log
// per rule, the CSV's money fields of its rows.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "host/cli/report/CsvRows.h"
#include "host/cli/report/ShiftLedger.h"
#include "report_log_support.h"

namespace {

using namespace report_test;
using namespace tq3host::report;

// The sum is in hundredths, so 1000 appears as 10.00 in the expectations. The guid tells orders
// apart: cases that need a second order change it and may keep the number.
const std::string kOrder = "seqNumber=\"7\" guid=\"{A}\" orderSum=\"1000\"";

// An order document as the sender logs it at level 2, then its title
// command's time: `body` its elements after the station, the waiter and the
// order of those attributes.
std::string Doc(const std::string& situation, const std::string& body, const std::string& order = kOrder) {
  // The body comes after the standard elements, so a Waiter or Order in it is the second of its
  // kind. The cases on repeated elements depend on that order.
  return kDeclaration + "<a Situation=\"" + situation +
         "\" DateTime=\"2026-12-22T12:06:02\" name=\"Event\">\r\n" +
         "<Station code=\"1\" name=\"Hall\"/>\r\n<Waiter code=\"12\" name=\"Anna\"/>\r\n" +
         "<Order orderName=\"Table 5\" " + order + "/>\r\n" + body + "\r\n</a>\r\n" + Marker();
}

std::vector<std::string> Fields(const std::string& line) {
  // Starts with one empty field, so back() is valid from the first character and an empty line
  // gives one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Must be tested before the plain quote, or a doubled quote would close the field and open it
    // again, and the quote itself would be lost. The line a,"b,""c""" gives the two fields a and
    // b,"c".
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += c;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Every row of the log's CSV, by column.
std::vector<std::map<std::string, std::string>> Csv(const std::string& log) {
  std::vector<ShiftRow> rows = RowsOf(log);
  // One ledger serves the whole log, because later rows depend on what earlier ones already
  // counted; a new one per call keeps the cases apart.
  ShiftLedger ledger;
  std::ostringstream out;
  CsvRows csv(out, false);
  for (auto& row : rows) {
    // Goes before the CSV, which is handed nothing but the row and so can only show money the row
    // already has.
    ledger.Add(row);
    csv.Add(row);
  }
  std::vector<std::map<std::string, std::string>> table;
  std::istringstream lines(out.str());
  std::string line;
  std::vector<std::string> header;
  // No field of these rows holds a line break.
  while (std::getline(lines, line)) {
    // getline stops at the line feed and leaves the carriage return, which would otherwise stick
    // to the last column's name and values.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header.empty()) {
      header = Fields(line);
      continue;
    }
    const std::vector<std::string> fields = Fields(line);
    std::map<std::string, std::string>& row = table.emplace_back();
    // A short line leaves its missing columns out of the map instead of storing them empty.
    for (size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
  }
  return table;
}

// "person|takings|voids|discounts|surcharges|deleted order|deleted pre-check".
std::string Money(const std::map<std::string, std::string>& row) {
  // Uses at(), so a renamed or missing column throws and fails the test instead of passing as an
  // empty amount.
  std::string out = row.at("person");
  for (const char* column :
       {"takings", "voids", "discounts", "surcharges", "deleted order", "deleted pre-check"})
    out += "|" + row.at(column);
  return out;
}

// The quantity is in thousandths and the price in hundredths: 2000 is 2 portions at 6.20, which
// gives the 12.40 expected as voids below.
const std::string kRemoved =
    "<ChangeLog><Dish number=\"4\" deleted=\"1\" oldvalue=\"2000\" newvalue=\"0\" name=\"Pelmeni\" "
    "price=\"620\"/></ChangeLog>";

TEST(ReportReading, EachRuleOfTheMoney) {
  // The same change wrapped as the previous document, so that the next document repeats it and the
  // ledger has to recognise it.
  const std::string prev = "<PrevXML>\r\n<a Situation=\"4\">" + kRemoved + "</a>\r\n</PrevXML>";
  // The same removal in the title's form, with decimal numbers: -2.000 at 6.20 is again 12.40.
  const std::string removedTitle = kDeclaration +
                                   "<ScreenCheck Table=\"Table 5\" Situation=\"4\" Sum=\"10.00\"><Sysparams "
                                   "UnitNum=\"1\"><LoginPerson Name=\"Anna\"/></Sysparams><CheckLines>"
                                   "<CheckLine Name=\"Pelmeni\" Price=\"6.20\" Qnt=\"0.000\"/>"
                                   "<Delete Name=\"Pelmeni\" Price=\"6.20\" Qnt=\"-2.000\"/></CheckLines>"
                                   "</ScreenCheck>\r\n";
  // Both guids are fixed, so putting this text into two documents shows the same void twice, and
  // only the first row may count its 1.50.
  const std::string voided =
      "<Session><Dish name=\"Tea\" price=\"150\" quantity=\"0\" line_guid=\"{L1}\"><Void quantity=\"1000\" "
      "amount=\"150\" guid=\"{V1}\"/></Dish></Session>";
  // The Item points to uni 7. The check for 300 has another uni, the one for 450 is the first
  // match and gives 4.50 despite the blanks, and the 999 comes too late.
  const std::string checks =
      "<Item uni=\"7\"/><Session><PrintCheck uni=\"6\" amount=\"300\"/><PrintCheck uni=\"7\" amount=\" 450 "
      "\"/>"
      "<PrintCheck uni=\"7\" amount=\"999\"/></Session>";
  // Each expected string lists the person and six amounts, and an empty place means no amount, not
  // zero. For the order closed twice, the second row carries only the difference, 12.00 - 10.00 =
  // 2.00, so the takings add up to the last sum.
  const struct {
    const char* rule;
    std::string log;
    std::vector<std::string> money;  // of every row
  } cases[] = {
      {"a situation with a leading zero is the module's 5 and 14",
       Doc("05", "") + Doc("014", "", "guid=\"{B}\" orderSum=\"1000\""),
       {"Anna|10.00|||||", "Anna|||||10.00|"}},
      {"a number with blanks around it",
       Doc("5", "", "guid=\"{A}\" orderSum=\" 29950 \""),
       {"Anna|299.50|||||"}},
      {"two root Waiter elements: the last one is the person",
       Doc("5", "<Waiter code=\"13\" name=\"Oleg\"/>"),
       {"Oleg|10.00|||||"}},
      {"two order sums: the first one counts",
       Doc("5", "<Order orderName=\"Table 5\" seqNumber=\"7\" guid=\"{A}\" orderSum=\"2000\"/>"),
       {"Anna|10.00|||||"}},
      {"a deleted check: the first PrintCheck with the Item's uni", Doc("14", checks), {"Anna|||||4.50|"}},
      {"a deleted pre-check: the same", Doc("16", checks), {"Anna||||||4.50"}},
      {"a deleted check without a PrintCheck: the order's sum in it",
       Doc("14", "<Item uni=\"9\"/>"),
       {"Anna|||||10.00|"}},
      {"a change the next document repeats through its previous one counts once",
       Doc("4", kRemoved) + Doc("3", prev) + removedTitle,
       {"Anna||12.40||||", "Anna||||||"}},
      {"a change the next title repeats counts once (titles only)",
       Marker() + removedTitle + Marker() + removedTitle,
       {"Anna||12.40||||", "Anna||||||"}},
      {"a void a line holds, once however often the order shows it",
       Doc("3", voided) + Doc("3", voided),
       {"Anna||1.50||||", "Anna||||||"}},
      {"a line's discount",
       Doc("3",
           "<Session><Dish name=\"Pelmeni\" line_guid=\"{L2}\"><Discount name=\"Happy hour\" amount=\"-60\" "
           "guid=\"{X1}\"/></Dish></Session>"),
       {"Anna|||0.60|||"}},
      {"a positive discount is a surcharge",
       Doc("3", "<Session><Discount name=\"Service 5%\" amount=\"500\" guid=\"{X2}\"/></Session>"),
       {"Anna||||5.00||"}},
      {"a closing whose sum cannot be read takes nothing",
       Doc("5", "", "guid=\"{A}\" orderSum=\"1 000\""),
       {"Anna||||||"}},
      {"a purchase order takes nothing", Doc("5", "", kOrder + " purchase=\"1\""), {"Anna||||||"}},
      {"an order closed twice counts once, with its last closing's sum",
       Doc("5", "") + Doc("5", "", "seqNumber=\"7\" guid=\"{A}\" orderSum=\"1200\""),
       {"Anna|10.00|||||", "Anna|2.00|||||"}},
      {"two orders of one number are two orders",
       Doc("5", "") + Doc("5", "", "seqNumber=\"7\" guid=\"{B}\" orderSum=\"1000\""),
       {"Anna|10.00|||||", "Anna|10.00|||||"}},
  };
  for (const auto& c : cases) {
    const auto rows = Csv(c.log);
    std::vector<std::string> money;
    for (const auto& row : rows) money.push_back(Money(row));
    // Comparing whole vectors also checks the number of rows, so a title that failed to join its
    // document would fail here as an extra row.
    EXPECT_EQ(money, c.money) << c.rule;
  }
}

// The situation as the module reads it, whichever text gave it.
TEST(ReportReading, ASituationIsTheModulesNumber) {
  const auto rows = RowsOf(Doc("016", "") + Doc(" 5", ""));
  ASSERT_EQ(rows.size(), 2u);
  // Leading zeros do not make the number octal: "016" is 16, not 14.
  EXPECT_EQ(rows[0].facts.situation, "16");
  EXPECT_EQ(rows[1].facts.situation, "0");  // the filter reads no number with blanks in it
}

}  // namespace
