// The host boundary: what a call answers and records, however its body ends,
// and the host's floating-point state around it.
#include "frame/Boundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "standart/stdtypes/Exception.h"
#include "standart/stdtypes/InterfacedException.h"
#include "tests/platform/host_floating_point.h"

namespace {

struct OutcomeCase {
  const char* name;
  std::function<int32_t()> body;
  int32_t result;
  std::optional<std::u16string> recorded;  // nullopt: the record was not called
};

TEST(Boundary, AFailedCallAnswers5AndRecordsTheMessageOfWhatItRaised) {
  const OutcomeCase cases[] = {
      {"success", [] { return int32_t{7}; }, 7, std::nullopt},
      {"module exception", []() -> int32_t { throw EStreamError("disk on fire"); }, 5, u"disk on fire"},
      {"interfaced exception", []() -> int32_t { throw tInterfacedException(u"\u0434\u0438\u0441\u043a"); },
       5, u"\u0434\u0438\u0441\u043a"},
      {"standard exception", []() -> int32_t { throw std::bad_alloc(); }, 5, u"std::bad_alloc"},
      {"no exception object", []() -> int32_t { throw 42; }, 5, u"Unknown exception"},
  };
  for (const OutcomeCase& c : cases) {
    std::optional<std::u16string> recorded;
    const int32_t result = frame::GuardedCall([&](const std::u16string& m) { recorded = m; }, c.body);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(recorded, c.recorded) << c.name;
  }
}

TEST(Boundary, ACallWhoseContractNamesItsFailureResultAnswersThat) {
  auto raising = []() -> int32_t { throw Exception("initialize failed"); };
  EXPECT_EQ(frame::GuardedCall(kInitializationError, frame::kRecordNothing, raising), 8);
  EXPECT_EQ(frame::GuardedCall(kResultOk, frame::kRecordNothing, raising), 0);
  EXPECT_EQ(frame::GuardedCall(kInitializationError, frame::kRecordNothing, [] { return int32_t{3}; }), 3);
}

TEST(Boundary, ARecordThatRaisesAndABodyWithoutResultEndAtTheBoundary) {
  int asked = 0;
  auto failingRecord = [&](const std::u16string&) {
    ++asked;
    throw std::runtime_error("no memory for the message");
  };
  EXPECT_EQ(frame::GuardedCall(failingRecord, []() -> int32_t { throw Exception("x"); }), 5);
  std::u16string recorded;
  frame::GuardedCall([&](const std::u16string& m) { recorded = m; }, [] { throw Exception("void body"); });
  EXPECT_EQ(recorded, u"void body");
  EXPECT_NO_THROW(frame::GuardedCall(failingRecord, [] { throw Exception("void body"); }));
  EXPECT_EQ(asked, 2) << "the record is asked for every failure";
}

// With a host that unmasks divide-by-zero, the body divides by zero without
// a trap, and the host's state is its own again however the body ended.
TEST(Boundary, TheHostsFloatingPointStateIsSetAsideAndComesBack) {
  const test_platform::HostFloatingPointState host;
  auto divide = [](bool raise) {
    volatile double zero = 0.0;
    // Stored while the guard lives: the compiler would otherwise be free to
    // divide after the call.
    volatile double quotient = 1.0 / zero;
    if (raise) throw Exception("after the division");
    return std::isinf(quotient) ? int32_t{1} : int32_t{0};
  };
  EXPECT_EQ(frame::GuardedCall(frame::kRecordNothing, [&] { return divide(false); }), 1);
  host.ExpectUnchanged("after a call that returned");
  EXPECT_EQ(frame::GuardedCall(frame::kRecordNothing, [&] { return divide(true); }), 5);
  host.ExpectUnchanged("after a call that raised");
}

}  // namespace
