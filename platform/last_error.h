#pragma once
// The calling thread's last operating-system error and its text.
#include <string>

namespace platform {

int LastOsError();
void SetLastOsError(int code);
std::string OsErrorMessage(int code);

// The system's codes of two failures of the file operations, as LastOsError
// reports them: a disk that takes nothing, and a refused access. A wrapper of
// FileSystem that injects such a fault leaves the same code.
int DiskFullError();
int AccessDeniedError();

}  // namespace platform
