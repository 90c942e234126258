/*
 * Implements the file system interface and a few path helpers on Win32. Paths come in as UTF-8 and
 * are widened for each system call; listed names and absolute paths are narrowed again on the way
 * out. Opening and creating share one function, which yields an append-only object that owns its
 * handle. Callers of the default file system all share one instance.
 */
#include "platform/files.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/wide.h"

namespace platform {

namespace {

class Win32File : public WritableFile {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  // WriteFile takes a 32-bit count, so data goes out in pieces of at most 1 GiB: 2.5 GiB needs at
  // least three calls. A result below count means a write failed partway.
  size_t Write(const void* data, size_t count) override {
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
      DWORD written = 0;
      // A call that succeeds but writes nothing would otherwise repeat forever.
      if (!WriteFile(handle_, p + done, chunk, &written, nullptr) || written == 0) break;
      done += written;
    }
    return done;
  }

  // A failed query gives -1, since 0 is the size of an empty file.
  int64_t Size() override {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handle_, &size) ? static_cast<int64_t>(size.QuadPart) : -1;
  }

 private:
  const HANDLE handle_;
};

// Appending only, and no sharing restriction: others may read, write, rename
// or delete the log while it is open.
std::unique_ptr<WritableFile> Open(const std::string& path, DWORD disposition) {
  // With FILE_APPEND_DATA but no FILE_WRITE_DATA, the system puts each write at the current end of
  // the file, wherever other writers have moved it.
  const HANDLE handle = CreateFileW(win32::Wide(path).c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32File>(handle);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000LL;

class Win32FileSystem : public FileSystem {
 public:
  std::unique_ptr<WritableFile> OpenExisting(const std::string& path) override {
    return Open(path, OPEN_EXISTING);
  }
  // OPEN_ALWAYS keeps the contents of a file that is already there, so new data lands after them.
  std::unique_ptr<WritableFile> Create(const std::string& path) override { return Open(path, OPEN_ALWAYS); }

  // True for folders as well as files.
  bool Exists(const std::string& path) override {
    return GetFileAttributesW(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::optional<int64_t> ModificationTime(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(win32::Wide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    const int64_t ticks = (static_cast<int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
    // Whole Unix seconds: 116444736015000000 ticks, 1.5 seconds into 1970, give 1.
    return (ticks - kEpochDifference) / 10000000LL;
  }

  // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
  bool Rename(const std::string& from, const std::string& to) override {
    // Without MOVEFILE_COPY_ALLOWED, moving a file to another volume fails too.
    return MoveFileExW(win32::Wide(from).c_str(), win32::Wide(to).c_str(), 0) != 0;
  }

  bool Remove(const std::string& path) override { return DeleteFileW(win32::Wide(path).c_str()) != 0; }

  // Makes missing parents first by calling itself: for a\b\c with only a present, it creates a\b
  // and then a\b\c. An empty path counts as present.
  bool CreateFolders(const std::string& path) override {
    if (path.empty()) return true;
    const std::wstring wide = win32::Wide(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
      // The attribute query succeeded, so the reason for this failure has to be set by hand.
      SetLastError(ERROR_ALREADY_EXISTS);
      return false;
    }
    const size_t separator = LastSeparator(path);
    if (separator != std::string::npos && separator > 0 && !CreateFolders(path.substr(0, separator)))
      return false;
    if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
    // Another thread or process may have created the folder since the first check; that counts as
    // success.
    attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  // A mask that matches nothing and a search that fails both give an empty list.
  std::vector<DirEntry> List(const std::string& mask) override {
    std::vector<DirEntry> entries;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW(win32::Wide(mask).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do {
      const std::string name = win32::Narrow(data.cFileName);
      if (name == "." || name == "..") continue;
      // Reparse points, such as symbolic links and junctions, don't count as regular files.
      const bool regular =
          (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
      entries.push_back({name, regular});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return entries;
  }
};

}  // namespace

std::shared_ptr<FileSystem> DefaultFileSystem() {
  static const std::shared_ptr<FileSystem> fs = std::make_shared<Win32FileSystem>();
  return fs;
}

std::string AbsolutePath(const std::string& path) {
  const std::wstring wide = win32::Wide(path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // The first call's size includes the terminating null, the second's length doesn't, so this cuts
  // the null off.
  full.resize(length);
  // A root ("C:\") keeps its separator.
  while (full.size() > 3 && IsSeparator(static_cast<char>(full.back()))) full.pop_back();
  return win32::Narrow(full);
}

// The path a\b.txt gives a; a bare name gives an empty string.
std::string FolderOf(const std::string& path) {
  const size_t separator = LastSeparator(path);
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// A path that ends in a separator gives an empty name.
std::string NameOf(const std::string& path) {
  const size_t separator = LastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace platform
