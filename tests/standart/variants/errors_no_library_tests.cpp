// A process in which no error library can be found until the test loads one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dynamic_library.h"
#include "standart/errors/errors.h"

namespace {

const std::string kNotLoaded =
    "Library " + platform::LibraryFileName("faults32") + " not loaded. Windows error 126.";

TEST(NoErrorLibrary, EveryReportRaisesAndTriesTheLoadAgain) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      try {
        throw EXmlError("lost");
      } catch (...) {
        ReportError(2433, "x");
      }
      ADD_FAILURE() << "no binding error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), kNotLoaded);
      EXPECT_STREQ(e.ClassName(), "Exception");
    }
  }

  // Once the library is there (loaded by its path, so that the bare name now
  // finds it), the next report binds it.
  const char* path = std::getenv("FAULTS32_LIBRARY");
  ASSERT_NE(path, nullptr);
  platform::DynamicLibrary loaded = platform::DynamicLibrary::Load(path);
  ASSERT_TRUE(loaded) << loaded.Message();
  loaded.KeepLoaded();
  using Count = int32_t (*)();
  const auto recordCount = reinterpret_cast<Count>(loaded.Symbol("faults32_record_count"));
  ASSERT_NE(recordCount, nullptr);
  EXPECT_NO_THROW(ReportError(101, "found"));
  EXPECT_EQ(recordCount(), 1);
}

}  // namespace
