#include "platform/last_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

int LastOsError() { return errno; }
void SetLastOsError(int code) { errno = code; }
int DiskFullError() { return ENOSPC; }
int AccessDeniedError() { return EACCES; }

std::string OsErrorMessage(int code) {
  char buffer[256] = {};
  // GNU strerror_r returns the text, which may not be in the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return text ? std::string(text) : std::string("error ") + std::to_string(code);
}

}  // namespace platform
