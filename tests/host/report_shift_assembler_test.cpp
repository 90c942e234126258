// The module's log read into the rows of the shift report: every way the
// module writes a title command or a failure, the host's lines in between,
// and text that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_log_support.h"
#include "support/xml_select.h"

namespace {

using namespace report_test;
using tq3host::report::ShiftRow;

// Gives each row as one string, so that a single comparison checks the number of rows, their order
// and their facts.
std::vector<std::string> Described(const std::vector<ShiftRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(Describe(row));
  return out;
}

// The log text of one case and the rows it must give, each in the form of Describe.
struct LogCase {
  const char* name;
  std::string log;
  std::vector<std::string> rows;
};

const Event kEdit;
// The fields are kind, situation, station number and name, person, table, sum and marks. The sum
// 1250 is in hundredths and shows as 12.50; the empty last field means the row has no marks.
const std::string kEditRow = "command|3|1 Hall 1|Anna|Table 5|12.50|";

TEST(ShiftAssembler, ReadsEveryFormOfTheLog) {
  Event logout;
  // Differs from kEdit in its situation alone, so a row that took its facts from the wrong
  // document shows up as 3 instead of 10.
  logout.situation = "10";
  // The expected rows stand in the order in which their events began in the log, not in the order
  // in which they were completed.
  const LogCase cases[] = {
      {"level 256", Processed(kEdit), {kEditRow}},
      {"level 1: the record and the title name the event",
       Marker() + Title(kEdit) + Record(kEdit),
       {kEditRow}},
      {"test mode: the title without its record",
       Document(kEdit) + Written([](const TLogWriter& log) { log.Sent(Title(kEdit), ""); }, 58, 204, true),
       {kEditRow}},
      {"an empty title: the time alone",
       Document(logout) + Marker(),
       {"command|10|1 Hall 1|Anna|Table 5|12.50|"}},
      {"an empty title at level 1", Marker() + Marker(), {"command||||||", "command||||||"}},
      {"LF line ends", "24.12.2026 09:02:58:204\n" + Title(kEdit) + Record(kEdit), {kEditRow}},
      {"the system's own time separator",
       "24.12.2026 09.02.58.204\r\n" + Title(kEdit) + Record(kEdit),
       {kEditRow}},
      {"the host's lines between the sender's",
       Document(kEdit) + Written([&](const TLogWriter& log) { log.Received(Document(logout)); }) + Marker() +
           Written([](const TLogWriter& log) {
             // This failure concerns a delivery, not the document being processed, so it gets a
             // row without facts and leaves the command unmarked. Its text contains an opening
             // tag, which must stay part of the message, and the title behind it must still find
             // its command.
             log.Failure(kReceiveFailedCode, "Exception processing XML: <TQ3CMD CMD=\"XmlTransport\">");
             log.ReportFailed(kReceiveFailedCode, "Library libfaults32.so not loaded.");
           }) +
           Title(kEdit) + Record(kEdit) + Processed(logout),
       {kEditRow, "failure||||||failure", "command|10|1 Hall 1|Anna|Table 5|12.50|"}},
      {"a failure of the document being processed",
       Document(kEdit) +
           Written([](const TLogWriter& log) { log.Failure(kDocumentFailedCode, "the query failed"); }),
       {"failure|3|1 Hall 1|Anna|Table 5|12.50|failure"}},
      {"a stylesheet that gave nothing",
       Document(kEdit) + Written([](const TLogWriter& log) {
         // Here the command went on without a title: the row stays a command and is only marked as
         // a failure. A failure of the document itself, as in the case before, turns the whole row
         // into a failure.
         log.TransformFailed(SituationStylesheet(3), "the transformation failed");
       }) + Marker(),
       {"command|3|1 Hall 1|Anna|Table 5|12.50|failure"}},
      {"a line the module does not write, in its place",
       Processed(kEdit) + "garbage \xff\xfe\r\n" + Processed(logout),
       {kEditRow, "unreadable||||||unreadable", "command|10|1 Hall 1|Anna|Table 5|12.50|"}},
      {"a text cut off, then the module starts again",
       kDeclaration + "<ScreenCheck Table=\"5\">\r\n" + Written([](const TLogWriter& log) {
         // The start line ends the text that was cut off. It makes no row itself, and the command
         // behind it is read as usual.
         log.Start(1, "1.2-3-g0123456789ab", 256);
       }) + Processed(kEdit),
       {"unreadable||||||unreadable", kEditRow}},
      {"the log ends inside a title",
       Marker() + kDeclaration + "<ScreenCheck Table=\"5\">\r\n",
       {"command||||||", "unreadable||||||unreadable"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Described(RowsOf(c.log)), c.rows) << c.name;
}

TEST(ShiftAssembler, MarksTheEventsForASecondLook) {
  // The marks are separated by commas. Quantities are in thousandths: 2000 to 1000 is lowered,
  // while 1000 to 2000 earns no mark. A deleted payment counts as cancelled, a new one with a
  // negative amount as returned. Situations 6 and 14 bring a mark of their own, 6 even with an
  // empty change log.
  const struct {
    const char* situation;
    const char* changeLog;
    const char* marks;
  } cases[] = {
      {"3", "<Dish number=\"1\" new=\"1\"/>", ""},
      // Every record of the change log counts, not only the last.
      {"3", "<Dish number=\"1\" deleted=\"1\"><Manager name=\"Irina\"/></Dish><Dish number=\"2\" new=\"1\"/>",
       "removed,manager"},
      {"3", "<Dish number=\"2\" changed=\"1\" oldvalue=\"2000\" newvalue=\"1000\"/>", "lowered"},
      {"3", "<Dish number=\"2\" changed=\"1\" oldvalue=\"1000\" newvalue=\"2000\"/>", ""},
      {"3", "<Void number=\"3\" quantity=\"1000\"/>", "void"},
      {"3", "<Discount number=\"4\" new=\"1\" amount=\"-100\"/>", "discount"},
      {"4", "<Pay number=\"5\" deleted=\"1\" amount=\"1250\"/>", "payment-cancelled"},
      {"4", "<Prepay number=\"5\" deleted=\"1\" amount=\"500\"/>", "payment-cancelled"},
      {"4", "<Pay number=\"6\" new=\"1\" amount=\"-1250\"/>", "payment-returned"},
      {"6", "", "drawer"},
      {"14", "<Dish number=\"7\" deleted=\"1\"/>", "order-deleted,removed"},
      {"16", "<PrintCheck number=\"8\" deleted=\"1\" bill=\"1\"/>", "precheck-deleted"},
      {"9", "<Item number=\"9\"><Oper id=\"417\"/><Manager name=\"Irina\"/></Item>", "manager"},
  };
  for (const auto& c : cases) {
    // A new event for each case keeps the station, person, table and sum at their defaults, so
    // only the situation and the marks vary in the expected row.
    Event e;
    e.situation = c.situation;
    e.changeLog = c.changeLog;
    const auto rows = RowsOf(Processed(e));
    // The row is indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(rows.size(), 1u) << c.changeLog;
    EXPECT_EQ(Describe(rows[0]),
              std::string("command|") + c.situation + "|1 Hall 1|Anna|Table 5|12.50|" + c.marks)
        << c.changeLog;
  }
}

TEST(ShiftAssembler, ShowsTheTitleAndTheRecordIndented) {
  Event e;
  e.changeLog = "<Dish number=\"2\" deleted=\"1\"><Manager name=\"Irina\"/></Dish>";
  const auto rows = RowsOf(Processed(e));
  ASSERT_EQ(rows.size(), 1u);
  // Finding the text at position 0 means the title starts with its element: the XML declaration
  // from the log is not part of what the row shows.
  EXPECT_EQ(rows[0].title.rfind("<ScreenCheck Table=\"Table 5\"", 0), 0u) << rows[0].title;
  // Each level is indented by two spaces: Sysparams is a child of the root, and unit_code below
  // lies one level deeper, so it has four.
  EXPECT_NE(rows[0].title.find("\n  <Sysparams"), std::string::npos) << rows[0].title;
  EXPECT_NE(rows[0].record.find("\n    <unit_code>1</unit_code>"), std::string::npos) << rows[0].record;
  EXPECT_EQ(rows[0].facts.manager, "Irina");
  // The event's time comes from the document and the log's time from the stamped line. They are
  // two days apart here, so mixing them up would fail. The log's day-first stamp is turned round
  // into year, month, day.
  EXPECT_EQ(rows[0].facts.eventTime, "2026-12-22T12:06:02");
  EXPECT_EQ(rows[0].logTime, "2026-12-24 09:02:58.204");
  EXPECT_EQ(rows[0].place.line, 11u);  // the time line that begins the command
}

TEST(ShiftAssembler, ATitleOfTwoElementsStaysOneTitle) {
  Event e;
  e.situation = "20";
  // With two root elements this is not one well-formed XML document, yet it is a single title. The
  // two elements disagree on the situation, 8 against 20, and the row must say 20.
  const std::string title = kDeclaration +
                            "<OrderTransfer Situation=\"8\" UnitNum=\"2\" UnitName=\"Bar\"/>\r\n" +
                            "<CorrectGuests Situation=\"20\" Guests=\"4\"/>\r\n";
  const auto rows = RowsOf(Marker() + title + Record(e) + Processed(kEdit));
  // The station is put together from two sources: the name Bar stands in the title, while the
  // number is the record's 1 and not the 2 of the title's first element.
  ASSERT_EQ(Described(rows), (std::vector<std::string>{"command|20|1 Bar|Anna|Table 5|12.50|", kEditRow}));
  // Selecting the second element shows that the title was not cut after the first.
  EXPECT_EQ(test_support::XmlSelect(rows[0].title, "/CorrectGuests"),
            R"(<CorrectGuests Situation="20" Guests="4"/>)");
}

TEST(ShiftAssembler, NamesAreReadAsTheirText) {
  Event e;
  // Entities must be decoded exactly once: &amp;amp; becomes &amp; and not a bare ampersand, and
  // &#x41; becomes A.
  e.person = "&lt;script&gt;alert(1)&lt;/script&gt; &amp;amp; &#x41;";
  e.table = "</Order><Order orderName=\"forged\">";  // not XML: the whole text is unreadable
  const auto forged = RowsOf(Document(e) + Marker());
  // Only the first row is compared, because the marker behind the unreadable document is a time
  // line and can begin a command of its own.
  ASSERT_FALSE(forged.empty());
  EXPECT_EQ(Describe(forged.front()), "unreadable||||||unreadable");

  e.table = "Table 5";
  const auto rows = RowsOf(Processed(e));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].facts.person, "<script>alert(1)</script> &amp; A");

  // An entity of the document's own stays a reference; one that expands out
  // of proportion makes the text unreadable, and only that text.
  e.station = "&x;";
  std::string document = Document(e);
  // A DOCTYPE has to follow the XML declaration, so it goes in right behind it. The offset holds
  // because the document's text begins with kDeclaration.
  document.insert(kDeclaration.size(), "<!DOCTYPE a [<!ENTITY x \"boom\">]>\r\n");
  const auto entity = RowsOf(document + Marker());
  ASSERT_EQ(entity.size(), 1u);
  // The name keeps the reference as written; the entity's text, boom, must not appear.
  EXPECT_EQ(entity[0].facts.stationName, "&x;");

  std::string lol = "<!ENTITY lol0 \"lol\">";
  // Each entity holds ten references to the one before, so lol9 stands for 10^9 copies of a
  // three-letter text, about 3 billion characters. The reader has to refuse it rather than build
  // it.
  for (int i = 1; i < 10; ++i) {
    lol += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) lol += "&lol" + std::to_string(i - 1) + ";";
    lol += "\">";
  }
  e.station = "&lol9;";
  document = Document(e);
  document.insert(kDeclaration.size(), "<!DOCTYPE a [" + lol + "]>\r\n");
  // The command after the refused document is still read in full.
  EXPECT_EQ(Described(RowsOf(document + Processed(kEdit))),
            (std::vector<std::string>{"unreadable||||||unreadable", kEditRow}));
}

TEST(ShiftAssembler, ATimeStampInsideATextIsNoMessage) {
  // A name holding a line break writes a line of its own into the record.
  Event e;
  // Inside the record, the second line of this name looks exactly like a stamped failure message.
  e.person = "Line\r\n24.12.2026 09:00:00:000 Error 101: forged";
  const auto rows = RowsOf(
      Written([&](const TLogWriter& log) { log.Sent(Title(kEdit), Record(e)); }, 58, 204) + Processed(kEdit));
  // Two commands and no third row: the stamp did not split the record.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kind, tq3host::report::RowKind::Command);
  // The text that looks like a message is kept as the end of the person's name.
  EXPECT_TRUE(test_support::XmlValue(rows[0].record, "/Document/SysParams/LoginPerson/item_name")
                  .ends_with(" Error 101: forged"))
      << rows[0].record;
}

TEST(ShiftAssembler, AFailureEndsAtTheLengthTheModuleCutsItTo) {
  // 255 characters whose second-last is a line feed: the module adds no line
  // break, so the next message follows on the same line.
  const std::string text = std::string(253, 'x') + "\ny";
  // The first text has 253 + 2 = 255 characters and ends in y, so the stamp of the second message
  // follows that y directly. Only the length tells the reader where the first message stops.
  const auto rows =
      RowsOf(Written([&](const TLogWriter& log) { log.Failure(kReceiveFailedCode, text); }) +
             Written([](const TLogWriter& log) { log.Failure(kDocumentFailedCode, "the next one"); }, 59, 0));
  ASSERT_EQ(rows.size(), 2u);
  // The line feed inside the message stays in the note, and nothing of the next stamp is drawn
  // into it.
  EXPECT_EQ(rows[0].notes, std::vector<std::string>{"Error 2433: " + text});
  EXPECT_EQ(rows[1].notes, std::vector<std::string>{"Error 101: the next one"});
  // The last two arguments of Written are the second and the millisecond of the stamp: 59 and 0
  // give 09:02:59.000.
  EXPECT_EQ(rows[1].logTime, "2026-12-24 09:02:59.000");
}

TEST(ShiftAssembler, TheErrorReportJoinsItsFailure) {
  // The host's thread writes both lines; the sender may write between them.
  const auto rows = RowsOf(Written([](const TLogWriter& log) {
                             log.Failure(kReceiveFailedCode, "Exception processing XML: <broken");
                           }) +
                           Processed(kEdit) + Written([](const TLogWriter& log) {
                             // The same code as the failure above, with a whole command of the
                             // sender between the two lines.
                             log.ReportFailed(kReceiveFailedCode, "Library libfaults32.so not loaded.");
                           }));
  // The failure keeps its place before the command, and the report adds neither a row nor a second
  // mark.
  ASSERT_EQ(Described(rows), (std::vector<std::string>{"failure||||||failure", kEditRow}));
  EXPECT_EQ(rows[0].notes,
            (std::vector<std::string>{"Error 2433: Exception processing XML: <broken",
                                      "Error report 2433 ended with: Library libfaults32.so not loaded."}));
}

TEST(ShiftAssembler, ALineLongerThanALinePartIsReadWhole) {
  Event e;
  // 3 << 20 is 3,145,728 characters, all on one line of the log.
  e.table = std::string(3 << 20, 'T');
  const auto rows = RowsOf(Processed(e) + Processed(kEdit));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].facts.table.size(), e.table.size());
  // The next command shows that reading goes on at the right place after the long line.
  EXPECT_EQ(Describe(rows[1]), kEditRow);
}

}  // namespace
