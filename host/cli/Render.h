#pragma once
// The situation title and back-office record of one order document, made by
// the module's own transformation code, for integrators who adapt stylesheets.
#include "host/cli/Options.h"

namespace tq3host {

int Render(const Options& options);

}  // namespace tq3host
