/*
 * Asks Windows for the running program's path and thread count and for a file's version texts; the
 * functions share no state, and failure shows as an empty string, -1 or nullopt.
 */
#include "platform/program.h"

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <vector>

#include "platform/win32/wide.h"

namespace platform {

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A result that fills the buffer was cut short: 260 returned for 260 units doubles it to 520
    // and asks again.
    if (length < path.size()) {
      path.resize(length);
      return win32::Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

int ThreadsOfThisProcess() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // The snapshot holds the threads of every process, whatever id is passed, hence the owner check.
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

std::optional<FileVersionTexts> ReadFileVersionTexts(const std::string& path) {
  const std::wstring file = win32::Wide(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return std::nullopt;
  auto value = [&](const wchar_t* name) {
    void* text = nullptr;
    UINT length = 0;
    // Only this one language block is read; a text missing from it comes back empty, not as
    // nullopt.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(data.data(), key.c_str(), &text, &length) || length == 0) return std::string();
    return win32::Narrow(static_cast<const wchar_t*>(text));
  };
  return FileVersionTexts{value(L"FileVersion"), value(L"Commit")};
}

}  // namespace platform
