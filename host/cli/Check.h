#pragma once
// tq3host check: the module on the machine it is to run on, loaded and used
// exactly as the cash server uses it, one line per check.
#include "host/cli/Options.h"

namespace tq3host {

// 0 and "check passed" when every check holds; otherwise 1 after the first
// difference in plain words.
int Check(const Options& options);

}  // namespace tq3host
