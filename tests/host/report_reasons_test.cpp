// Every kind of line the module writes, written by its log writer and read
// by the shift report: the plain reason of each row comes from the line's
// kind. The same test runs against a wording of its own
// (reworded/RewordedLogTexts.cpp), where it must give the same reasons.
#include <gtest/gtest.h>

#include "host/cli/report/Reasons.h"
#include "logging/LogTexts.h"
#include "report_log_support.h"

#if defined(ORBVIDT_REWORDED_LOG)
// gtest's TEST macro expands its arguments before it turns them into a suite name, so the two
// builds report the same tests under different names and a failure shows which wording it came
// from.
#define REASONS ReasonsOfARewordedLog
#else
#define REASONS ReasonsOfTheLog
#endif

namespace {

using namespace report_test;

// One call on the log writer and the reasons its text must yield, in row order.
struct Case {
  const char* name;
  std::function<void(const TLogWriter&)> write;
  std::vector<std::string> reasons;  // one for each row
};

TEST(REASONS, ComeFromEachLineKindNeverFromItsWords) {
#if defined(ORBVIDT_REWORDED_LOG)
  // A default TLogTexts holds the module's own words. If the linked kLogTexts still had them, the
  // reworded run would pass without proving anything, so it stops here.
  ASSERT_NE(kLogTexts.receiveFailed, TLogTexts{}.receiveFailed) << "the test program kept the module's words";
#endif
  // The lambdas below capture this by reference, so it has to outlive the loop that runs them.
  const Event edit;
  const Case cases[] = {
      {"a delivery not read",
       [](const TLogWriter& log) { log.Failure(kReceiveFailedCode, "Exception processing XML"); },
       {"A delivery from the cash server could not be read (error 2433)"}},
      {"a document not processed",
       [](const TLogWriter& log) { log.Failure(kDocumentFailedCode, "the query failed"); },
       {"The document could not be processed or its title not sent (error 101)"}},
      {"another code", [](const TLogWriter& log) { log.Failure(7, "odd"); }, {"The module reported error 7"}},
      {"an error report that failed",
       [](const TLogWriter& log) {
         // Written alone, the report line makes a row of its own; behind a failure it joins that
         // failure's row, as the shift assembler's tests show.
         log.ReportFailed(kReceiveFailedCode, "Library libfaults32.so not loaded.");
       },
       {"An error report could not be handed to the error library"}},
      {"a delivery not taken",
       [](const TLogWriter& log) { log.ReceiveFailed("out of memory"); },
       {"A delivery from the cash server could not be taken"}},
      {"a situation's stylesheet",
       [](const TLogWriter& log) { log.TransformFailed(SituationStylesheet(-3), "gate broken"); },
       {"The stylesheet of situation -3 gave no title"}},
      {"the record's stylesheet",
       [](const TLogWriter& log) { log.TransformFailed(kRecordStylesheet, "does not compile"); },
       {"The back-office stylesheet gave no record"}},
      {"a host call dropped",
       [](const TLogWriter& log) { log.HostCallDropped("Releasing a host interface", "External exception"); },
       {"The module logged a failure"}},
      {"lines that make no row",
       [&](const TLogWriter& log) {
         // These lines tell of the module's own life and of a document taken in. Even Received,
         // which carries a whole document, gives no row, so the expected list is empty.
         log.Start(1, "1.4.0", 256);
         log.Received(Document(edit));
         log.PreviousInRoot();
         log.DestroyBegin();
         log.DestroyUnsent(2);
         log.DestroyEnd();
       },
       {}},
      {"a title command",
       [&](const TLogWriter& log) {
         // A document and its title make one row that succeeded. The row has an empty reason,
         // which is not the same as having no row.
         log.Document(Document(edit));
         log.Sent(Title(edit), Record(edit));
       },
       {""}},
  };
  for (const Case& c : cases) {
    // The text goes the whole way round: the writer makes it, RowsOf parses it and PlainReason
    // explains each row. Comparing whole lists also catches a row too many or too few.
    const std::string log = Written(c.write);
    std::vector<std::string> reasons;
    for (const tq3host::report::ShiftRow& row : RowsOf(log))
      reasons.push_back(tq3host::report::PlainReason(row));
    EXPECT_EQ(reasons, c.reasons) << c.name << ":\n" << log;
  }
}

// Text that cannot be read gets its reason from why the reader refused it.
TEST(REASONS, OfTextThatCannotBeReadComeFromWhyItCannot) {
  // In the first three cases the marker's time line begins a command that never gets a readable
  // title. That command keeps an empty reason, and the broken text behind it becomes a second row
  // with the reason.
  const struct {
    const char* name;
    // Raw log text put together by hand, because these cases need bytes and lines that the
    // module's writer does not produce.
    std::string log;
    std::vector<std::string> reasons;
  } cases[] = {
      {"a title that is not UTF-8",
       Marker() + kDeclaration + "<ScreenCheck Table=\"\xff\"/>\r\n",
       {"", "The text is not valid UTF-8: the log was damaged, or another program wrote into it"}},
      {"a title that is not well-formed",
       Marker() + kDeclaration + "<ScreenCheck></Other>\r\n",
       {"", "The text is damaged (not well-formed XML), so it cannot be shown as a title or record"}},
      {"the log ends inside a title",
       Marker() + kDeclaration + "<ScreenCheck Table=\"5\">\r\n",
       {"",
        "The log ends inside a document: the module stopped, or the file was copied while it was written"}},
      {"a stamped line the module does not write",
       "24.12.2026 09:02:57:203 Something else\r\n",
       {"A time-stamped line that the module does not write"}},
      {"a line the module does not write",
       "garbage\r\n",
       {"A line that the module does not write: another program's, or damaged"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> reasons;
    for (const tq3host::report::ShiftRow& row : RowsOf(c.log))
      reasons.push_back(tq3host::report::PlainReason(row));
    EXPECT_EQ(reasons, c.reasons) << c.name;
  }
}

}  // namespace
