// A process whose error library has no "DLLVersion".
#include <gtest/gtest.h>

#include "standart/errors/ErrorLibrary.h"
#include "standart/errors/errors.h"
#include "standart/faults32/faults32_control.h"

namespace {

TEST(ErrorLibraryWithoutVersion, CountsAsVersion15) {
  faults32_reset();
  faults32_set_version(20);  // not asked: the entry is missing
  EXPECT_EQ(errorlib::ErrorLibraryVersion(), 15);
  EXPECT_EQ(errorlib::ErrorLibraryCaps(), 0u);

  // Below version 19 a raised error carries the record's text, whatever the
  // library wrote as long message; texts with directives are no formats.
  const std::u16string longMessage(300, u'L');
  faults32_set_long_message(reinterpret_cast<const uint16_t*>(longMessage.data()), 300, 300);
  faults32_set_error_text("record %s %d text");
  faults32_set_raise(1);
  try {
    ReportError(101, "100%% %s %n");
    ADD_FAILURE() << "not raised";
  } catch (const ProcessErrorException& e) {
    EXPECT_STREQ(e.what(), "ORBERR(101):record %s %d text");
  }
  EXPECT_EQ(faults32_record_count(), 1);
  EXPECT_EQ(faults32_log_count(), 0);
}

}  // namespace
