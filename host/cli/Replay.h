#pragma once
// The replay of a shift: load the module as the cash server does, hand it the
// deliveries, wait for every title command, show them, release the module.
#include "host/cli/Options.h"

namespace tq3host {

// The process's exit code: 0 when every expected title command arrived,
// 1 when some did not, 2 when the module refused to start.
int Replay(const Options& options);
// Loads the module and prints its description; exit code as Replay.
int Info(const Options& options);

}  // namespace tq3host
