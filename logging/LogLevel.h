#pragma once
// The levels the module writes its lines at. A line is written when its
// level is not above the level configured for the log (the interface's
// setting 1: any number; a negative one writes nothing).
#include <cstdint>

enum class TLogLevel : int32_t {
  Essential = 0,  // start, failures, shutdown
  Commands = 1,   // a title command going out: its time, title and record
  Documents = 2,  // the deliveries accepted and the documents processed
  Debug = 256,    // the details: the end of every command, the title in test mode
};

// Whether a line of `level` is written by a log configured at `configured`.
constexpr bool LevelPasses(TLogLevel level, int32_t configured) {
  return static_cast<int32_t>(level) <= configured;
}
