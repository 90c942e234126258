// tq3host: the substitute cash server on the command line.
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "host/cli/Check.h"
#include "host/cli/Options.h"
#include "host/cli/Render.h"
#include "host/cli/Replay.h"
#include "host/cli/report/Report.h"

int main(int argc, char** argv) {
  try {
    const tq3host::Options options = tq3host::ParseOptions(argc, argv);
    if (options.command == "render") return tq3host::Render(options);
    if (options.command == "info") return tq3host::Info(options);
    if (options.command == "check") return tq3host::Check(options);
    if (options.command == "report") return tq3host::report::Report(options);
    // Reached by any command the tests above do not name.
    return tq3host::Replay(options);
  } catch (const std::invalid_argument& e) {
    // std::invalid_argument is itself a std::exception, so this handler must stay first. It also
    // catches one thrown while a command runs, not only by ParseOptions; that too prints the usage
    // and returns 64.
    std::fprintf(stderr, "tq3host: %s\n\n%s", e.what(), tq3host::Usage().c_str());
    return 64;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tq3host: %s\n", e.what());
    return 3;
  }
}
