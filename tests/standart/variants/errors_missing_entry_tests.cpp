// A process whose error library lacks the required entries "SetErrorCallback"
// (slot 5) and "ExceptError" (slot 13).
#include <gtest/gtest.h>

#include "platform/dynamic_library.h"
#include "standart/errors/ErrorLibrary.h"
#include "standart/errors/errors.h"
#include "standart/faults32/faults32_control.h"

namespace {

const std::string kMissing =
    "The procedure entry point SetErrorCallback could not be located in the dynamic library " +
    platform::LibraryFileName("faults32") + ".";

TEST(ErrorLibraryLackingAnEntry, NamesTheFirstMissingAndStaysUnusable) {
  faults32_reset();
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      ReportError(101, "x");
      ADD_FAILURE() << "no binding error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), kMissing);
    }
  }
  try {
    errorlib::ErrorLibraryVersion();
    ADD_FAILURE() << "no binding error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), kMissing);
  }
  // No entry of the incomplete table was called.
  EXPECT_EQ(faults32_need_count(), 0);
  EXPECT_EQ(faults32_record_count(), 0);
}

}  // namespace
