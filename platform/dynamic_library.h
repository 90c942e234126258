#pragma once
// Run-time loading of a library by its bare name with the loader's search
// (never the current folder) or by a path. A DynamicLibrary owns one reference to the loaded
// file and drops it when destroyed, unless it was kept for the life of the
// process (the module never unloads what it binds).
#include <string>
#include <string_view>

namespace platform {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  // Never throws: a failed load gives an object that is false, with the
  // Windows-style code of the failure (126: not found) and the loader's text.
  static DynamicLibrary Load(const std::string& nameOrPath);
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  explicit operator bool() const { return handle_ != nullptr; }
  // The exported symbol, or null.
  void* Symbol(const std::string& name) const;
  int Error() const { return error_; }
  const std::string& Message() const { return message_; }
  // Drops the reference now; the object is empty afterwards.
  void Unload();
  // The reference is never dropped, not even when the object is destroyed.
  void KeepLoaded() { kept_ = true; }

 private:
  void* handle_ = nullptr;
  bool kept_ = false;
  int error_ = 0;
  std::string message_;
};

// The file name of the library called `stem` on this platform
// ("faults32" is libfaults32.so here and faults32.DLL on Windows).
std::string LibraryFileName(std::string_view stem);

// True when the file at path is loaded in this process (it is not loaded by
// asking).
bool IsLibraryLoaded(const std::string& path);

}  // namespace platform
