#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/last_error.h"
#include "standart/errors/ErrorLibrary.h"
#include "standart/errors/errors.h"
#include "standart/faults32/faults32_control.h"
#include "standart/faults32/record_view.h"
#include "support/host_failures.h"

namespace {

using faults32::RecordView;

// Unlike EAbort itself, which is recorded with address 1 and no text, this child must be recorded
// with its throw site and its text.
ORB_DECLARE_EXCEPTION(EAbortChild, EAbort);

enum class Thrown { kNothing, kAbort, kAbortChild, kXmlError, kProcessError, kStdError, kInt };

[[noreturn]] void Throw(Thrown kind) {
  switch (kind) {
    case Thrown::kAbort:
      throw EAbort("aborted");
    case Thrown::kAbortChild:
      throw EAbortChild("child");
    case Thrown::kXmlError:
      throw EXmlError("bad xml");
    case Thrown::kProcessError:
      throw ProcessErrorException(7, u"inner");
    case Thrown::kStdError:
      throw std::runtime_error("std boom");
    case Thrown::kInt:
      throw 42;
    case Thrown::kNothing:
      break;
  }
  // Reached with kNothing: a [[noreturn]] function must not return, so it throws here too.
  throw std::logic_error("no exception kind");
}

// The throw site the module's exception base recorded, or 0 for others.
uint32_t SiteOfCurrent() {
  // Call this only from a handler: a bare throw with no exception in flight ends the program. Once
  // the inner handler is left, the outer exception is the current one again, so ReportError still
  // sees it.
  try {
    throw;
  } catch (const Exception& e) {
    // Cut to 32 bits because the record's address field has four bytes even where pointers have
    // eight.
    return static_cast<uint32_t>(e.ThrowSite());
  } catch (...) {
    return 0;
  }
}

// Any code: the record carries the last system error as it stands.
constexpr uint32_t kOsError = 13;

// Reports code/text, from the handler of `kind` unless it is kNothing, with
// the last system error set just before; returns the throw site of the exception.
uint32_t Report(int32_t code, const std::string& text, Thrown kind) {
  if (kind == Thrown::kNothing) {
    platform::SetLastOsError(kOsError);
    ReportError(code, text);
    return 0;
  }
  try {
    Throw(kind);
  } catch (...) {
    const uint32_t site = SiteOfCurrent();
    platform::SetLastOsError(kOsError);
    ReportError(code, text);
    return site;
  }
  return 0;
}

class ReportErrorTest : public ::testing::Test {
 protected:
  void SetUp() override { faults32_reset(); }
};

// What ErrAddr must hold: 0 for no exception, 1 for the abort, 2 for an exception without a known
// throw site, or the site itself.
enum class Addr { kZero, kAbort, kUnknown, kSite };

struct RecordCase {
  const char* name;
  int32_t code;
  Thrown thrown;
  uint32_t winErr;
  Addr errAddr;
  std::string exceptionText;
  uint8_t logLevel;
};

TEST_F(ReportErrorTest, FillsTheRecordFromCodeAndException) {
  const RecordCase cases[] = {
      {"below 100 in a handler", 49, Thrown::kXmlError, 0, Addr::kZero, "", 6},
      {"outside a handler", 101, Thrown::kNothing, kOsError, Addr::kZero, "", 3},
      {"abort", 101, Thrown::kAbort, kOsError, Addr::kAbort, "", 3},
      {"class derived from the abort", 101, Thrown::kAbortChild, kOsError, Addr::kSite, "child", 3},
      {"module exception", 2433, Thrown::kXmlError, kOsError, Addr::kSite, "bad xml", 3},
      {"interfaced exception", 101, Thrown::kProcessError, kOsError, Addr::kSite, "ORBERR(7):inner", 3},
      {"standard exception", 100, Thrown::kStdError, kOsError, Addr::kUnknown, "std boom", 3},
      {"no exception object", 101, Thrown::kInt, kOsError, Addr::kUnknown, "Unknown exception", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    faults32_reset();
    const uint32_t site = Report(c.code, "reported", c.thrown);
    const RecordView r = RecordView::Last();
    ASSERT_TRUE(r.valid());
    EXPECT_EQ(r.Size(), faults32_record_size());
    EXPECT_EQ(r.Code(), c.code);
    EXPECT_EQ(r.ErrorMessage(), "reported");
    EXPECT_EQ(r.WinErr(), c.winErr);
    EXPECT_EQ(r.ExcEBP(), 0u);
    switch (c.errAddr) {
      case Addr::kZero:
        EXPECT_EQ(r.ErrAddr(), 0u);
        break;
      case Addr::kAbort:
        EXPECT_EQ(r.ErrAddr(), 1u);
        break;
      case Addr::kUnknown:
        EXPECT_EQ(r.ErrAddr(), 2u);
        break;
      case Addr::kSite:
        EXPECT_EQ(r.ErrAddr(), site);
        EXPECT_GT(r.ErrAddr(), 1u);
        break;
    }
    EXPECT_EQ(r.OldExceptionText(), c.exceptionText);
    EXPECT_EQ(r.OldExceptionLongTextLen(), static_cast<int32_t>(c.exceptionText.size()));
    EXPECT_EQ(r.OldExceptionLongText(c.exceptionText.size()), c.exceptionText);
    EXPECT_EQ(r.LogLevel(), c.logLevel);
    EXPECT_EQ(r.State(), 0);
    EXPECT_EQ(r.Reserved(), 0);
    EXPECT_EQ(r.WriteTo(), 0u);
    EXPECT_EQ(r.LongLastErrorMessageLen(), 0);
    EXPECT_EQ(r.ToIgnoreOnce(), 0);
    EXPECT_EQ(faults32_need_count(), 1);
    EXPECT_EQ(faults32_need_code(0), c.code);
  }
}

TEST_F(ReportErrorTest, PassesNoLibraryRecordAndAnEmptyArgumentList) {
  ReportError(101, "x");
  int32_t raiseGiven = 0;
  const void* libRecord = &raiseGiven;
  const void* args = &raiseGiven;
  int32_t argsHigh = 0;
  faults32_last_arguments(&raiseGiven, &libRecord, &args, &argsHigh);
  EXPECT_EQ(raiseGiven, 1);
  EXPECT_EQ(libRecord, nullptr);
  EXPECT_EQ(args, nullptr);
  EXPECT_EQ(argsHigh, -1);
}

TEST_F(ReportErrorTest, CutsTextsToTheirFields) {
  std::string longText;
  for (int i = 0; i < 5000; ++i) longText += static_cast<char>('a' + i % 26);
  try {
    throw EXmlError(longText);
  } catch (...) {
    ReportError(2433, longText);
  }
  const RecordView r = RecordView::Last();
  ASSERT_TRUE(r.valid());
  EXPECT_EQ(r.ErrorMessage(), longText.substr(0, 255));
  EXPECT_EQ(r.OldExceptionText(), longText.substr(0, 255));
  EXPECT_EQ(r.OldExceptionLongTextLen(), 4096);
  EXPECT_EQ(r.OldExceptionLongText(4096), longText.substr(0, 4096));
}

TEST_F(ReportErrorTest, ConvertsTextsToTheCodePage) {
  try {
    throw EXmlError("\xE2\x82\xAC \xE4\xB8\xAD");  // euro sign, blank, a CJK character (UTF-8)
  } catch (...) {
    ReportError(101, "\u20AC \u4E2D");
  }
  const RecordView r = RecordView::Last();
  ASSERT_TRUE(r.valid());
  EXPECT_EQ(r.ErrorMessage(), "\x80 ?");
  EXPECT_EQ(r.OldExceptionText(), "\x80 ?");
}

struct RaiseCase {
  const char* name;
  int32_t version;
  std::u16string longMessage;  // written by the library unless empty
  int32_t longLength;
  std::string errorText;  // the library error record's text
  std::u16string expected;
};

TEST_F(ReportErrorTest, RaisesWithTheLibrarysText) {
  const std::u16string l300(300, u'L');
  const RaiseCase cases[] = {
      {"long message, version 20", 20, l300, 300, "short", u"ORBERR(101):" + l300},
      {"long message, version 19", 19, u"long", 4, "short", u"ORBERR(101):long"},
      {"long message ignored by version 18", 18, l300, 300, "record text", u"ORBERR(101):record text"},
      {"no long message", 20, u"", 0, "record text", u"ORBERR(101):record text"},
      {"length beyond the field", 20, std::u16string(4096, u'Z'), 5000, "",
       u"ORBERR(101):" + std::u16string(4096, u'Z')},
      {"negative length", 20, u"abc", -3, "record text", u"ORBERR(101):record text"},
      {"length shorter than the text", 20, u"abcdef", 3, "", u"ORBERR(101):abc"},
      {"complete long message", 20, u"\u0001done", 5, "", u"done"},
      {"complete record text", 18, u"", 0, "\x01plain", u"plain"},
      {"through the code page", 20, u"\u20AC\u4E2D", 2, "", u"ORBERR(101):\u20AC?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    faults32_reset();
    faults32_set_version(c.version);
    faults32_set_raise(1);
    faults32_set_error_text(c.errorText.c_str());
    if (!c.longMessage.empty()) {
      faults32_set_long_message(reinterpret_cast<const uint16_t*>(c.longMessage.data()),
                                static_cast<int32_t>(c.longMessage.size()), c.longLength);
    }
    uint8_t* libRecord = faults32_error_record();
    libRecord[256] = 0;
    libRecord[258] = 0x5A;
    try {
      ReportError(101, "reported");
      ADD_FAILURE() << "not raised";
    } catch (ProcessErrorException& e) {
      EXPECT_EQ(e.GetErrorCode(), 101);
      // The whole message, not up to a NUL.
      EXPECT_EQ(platform::Utf8ToUtf16(e.Message()), c.expected);
      EXPECT_EQ(std::u16string(e.GetErrorMessage()), c.expected);
    }
    EXPECT_EQ(libRecord[256], 0x5A);
  }
}

TEST_F(ReportErrorTest, RaisesWithAnEmptyTextWhenTheLibraryGivesNoRecord) {
  faults32_set_version(18);
  faults32_set_raise(1);
  faults32_set_error_record_missing(1);
  try {
    ReportError(2433, "reported");
    ADD_FAILURE() << "not raised";
  } catch (const ProcessErrorException& e) {
    EXPECT_STREQ(e.what(), "ORBERR(2433):");
  }
}

TEST_F(ReportErrorTest, ReturnsWhenTheLibraryDoesNotAskToRaise) {
  faults32_set_error_text("never shown");
  EXPECT_NO_THROW(ReportError(101, "reported"));
  EXPECT_EQ(faults32_record_count(), 1);
}

// The library's own failure inside the report is the report's failure, in
// the module's terms; the binding stays as it was and the next report works.
TEST_F(ReportErrorTest, AFailureInsideTheLibraryComesBackAsAnExternalException) {
  faults32_set_fail(1);
  for (const int32_t code : {101, 2433}) {
    try {
      ReportError(code, "reported");
      ADD_FAILURE() << "not raised";
    } catch (const EExternalException& e) {
      EXPECT_EQ(e.Message(), test_support::FailureOfHostCode("error library failed"));
    }
  }
  faults32_set_fail(0);
  EXPECT_NO_THROW(ReportError(101, "after the failures"));
  EXPECT_EQ(faults32_record_count(), 3);
}

TEST_F(ReportErrorTest, TrimsOnlyForCodesTheLibraryWants) {
  faults32_set_need_process(0);
  for (int i = 0; i < 150; ++i) ReportError(101, "unwanted");
  EXPECT_EQ(faults32_cut_count(), 0);
  EXPECT_EQ(faults32_record_count(), 150);
}

TEST_F(ReportErrorTest, TrimsAgainAfterMoreThanAHundredReports) {
  // Earlier reports of this process moved the throttle; the next trim comes
  // within 101 reports, and after it the 101st report trims again.
  int reports = 0;
  while (faults32_cut_count() == 0 && reports < 101) {
    ReportError(101, "wanted");
    ++reports;
  }
  ASSERT_EQ(faults32_cut_count(), 1);
  for (int i = 0; i < 100; ++i) ReportError(101, "wanted");
  EXPECT_EQ(faults32_cut_count(), 1);
  ReportError(101, "wanted");
  EXPECT_EQ(faults32_cut_count(), 2);
}

struct CapsCase {
  int32_t version;
  uint32_t caps;
};

TEST_F(ReportErrorTest, CapsFollowTheVersion) {
  // Versions below 19 have no capabilities, 19 brings 2, and 20 adds 4 to make 6, which later
  // versions keep.
  const CapsCase cases[] = {{15, 0}, {18, 0}, {19, 2}, {20, 6}, {31, 6}};
  for (const auto& c : cases) {
    // Changed without reloading the library, so the version has to be asked for again on each
    // call.
    faults32_set_version(c.version);
    EXPECT_EQ(errorlib::ErrorLibraryVersion(), c.version);
    EXPECT_EQ(errorlib::ErrorLibraryCaps(), c.caps) << c.version;
  }
}

TEST_F(ReportErrorTest, WrappersPassTheirArguments) {
  errorlib::OutStringToLog(0, "Full text for 101: x");
  ASSERT_EQ(faults32_log_count(), 1);
  EXPECT_STREQ(faults32_log_text(0), "Full text for 101: x");
  EXPECT_EQ(faults32_log_level(0), 0);
  faults32_set_need_process(0);
  EXPECT_FALSE(errorlib::NeedProcessForCode(-5));
  // A negative code must arrive with its sign; index 0 is this call, because the fixture's reset
  // emptied the list.
  EXPECT_EQ(faults32_need_code(0), -5);
  EXPECT_EQ(errorlib::GetErrorInfoPtr(), faults32_error_record());
}

}  // namespace
