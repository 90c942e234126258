#pragma once
// Whether a standard stream of the process is a terminal (a console), so that
// a long run can show its progress there and keep redirected output clean.

namespace platform {

enum class StandardStream { Output, Error };

bool IsTerminal(StandardStream stream);

}  // namespace platform
