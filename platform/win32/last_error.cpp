/*
 * Reads and sets the calling thread's last error code and turns codes into message text.
 */
#include "platform/last_error.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace platform {

int LastOsError() { return static_cast<int>(GetLastError()); }
void SetLastOsError(int code) { SetLastError(static_cast<DWORD>(code)); }
int DiskFullError() { return ERROR_DISK_FULL; }
int AccessDeniedError() { return ERROR_ACCESS_DENIED; }

std::string OsErrorMessage(int code) {
  wchar_t buffer[512] = {};
  // IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments are passed to
  // fill them.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(code), 0, buffer, 512, nullptr);
  std::wstring text(buffer, length);
  while (!text.empty() &&
         (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
    text.pop_back();
  // A code the system has no text for reads like error 12345.
  return text.empty() ? "error " + std::to_string(code) : win32::Narrow(text);
}

}  // namespace platform
