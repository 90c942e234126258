// A process whose first reports come from several threads at once, so that
// they race to bind the library.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/event.h"
#include "platform/thread.h"
#include "standart/errors/errors.h"
#include "standart/faults32/faults32_control.h"

namespace {

TEST(ErrorLibraryFirstBind, ThreadsReportingAtOnceAllReachTheLibrary) {
  constexpr int kThreads = 8;
  constexpr int kReports = 25;
  faults32_reset();
  platform::ManualResetEvent start;
  std::vector<std::unique_ptr<platform::Thread>> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.push_back(std::make_unique<platform::Thread>([&start, t] {
      start.Wait(platform::kInfinite);
      for (int i = 0; i < kReports; ++i) ReportError(1000 + t, "concurrent");
    }));
  }
  start.Set();
  for (auto& thread : threads) thread->Join();
  EXPECT_EQ(faults32_record_count(), kThreads * kReports);
  EXPECT_EQ(faults32_need_count(), kThreads * kReports);
}

}  // namespace
