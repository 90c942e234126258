#pragma once
// What tq3host uses when not told otherwise: the module, the sample shift and
// the title commands recorded for it. A release carries them beside the
// program (examples/shift and examples/shift_commands); a build of the tree
// takes them from the tree.
#include <string>

namespace tq3host {

// The module file to load: a release's is found beside the program.
std::string DefaultModule();
std::string SampleShiftFolder();
std::string SampleCommandsFolder();

}  // namespace tq3host
