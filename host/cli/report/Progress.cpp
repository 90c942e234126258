/*
 * Rewrites one line on standard error as a long read goes on. Show may be called for every entry:
 * it does nothing off a terminal or before the quiet start has passed, and then prints at most
 * once per interval.
 */
#include "host/cli/report/Progress.h"

#include <cstdio>

#include "platform/terminal.h"

namespace tq3host::report {

namespace {

constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kEvery = std::chrono::milliseconds(200);

}  // namespace

Progress::Progress(uint64_t totalBytes)
    : terminal_(platform::IsTerminal(platform::StandardStream::Error)),
      total_(totalBytes),
      start_(Clock::now()),
      shown_(start_) {}

Progress::~Progress() {
  if (anyShown_) std::fputc('\n', stderr);
}

void Progress::Show(uint64_t bytesRead, uint64_t rows) {
  if (!terminal_) return;
  const auto now = Clock::now();
  // The first line waits for kQuietStart only; the interval counts from the line shown last.
  if (now - start_ < kQuietStart || (anyShown_ && now - shown_ < kEvery)) return;
  shown_ = now;
  anyShown_ = true;
  // An empty log counts as 100%, which also avoids dividing by zero.
  const unsigned percent = total_ ? static_cast<unsigned>(bytesRead * 100 / total_) : 100;
  std::fprintf(stderr, "\rreading the log: %llu of %llu MiB (%u%%), %llu rows ",
               static_cast<unsigned long long>(bytesRead >> 20),
               static_cast<unsigned long long>(total_ >> 20), percent > 100 ? 100 : percent,
               static_cast<unsigned long long>(rows));
  std::fflush(stderr);
}

}  // namespace tq3host::report
