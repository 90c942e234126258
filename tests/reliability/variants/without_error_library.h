#pragma once
// The sessions of the program that starts without the error library.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/dynamic_library.h"
#include "service_fixture.h"

namespace reliability {

inline const std::string kNotLoaded =
    "Library " + platform::LibraryFileName("faults32") + " not loaded. Windows error 126.";

// Both modes (instantiated in module_without_error_library_tests.cpp).
class WithoutErrorLibrary : public ServiceFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // ctest runs every test in a process of its own; run together, a test
    // that loaded the library leaves it loaded.
    if (platform::IsLibraryLoaded(FAULTS32_LIBRARY))
      GTEST_SKIP() << "the error library is loaded in this process";
    ServiceFixture::SetUp();
  }
};

}  // namespace reliability
