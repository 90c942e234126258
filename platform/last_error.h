#pragma once
// The calling thread's last operating-system error and its text.
#include <string>

namespace platform {

int LastOsError();
void SetLastOsError(int code);
std::string OsErrorMessage(int code);

}  // namespace platform
