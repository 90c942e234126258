#pragma once
// The file operations the log writer needs, behind one interface so that tests
// can wrap it and inject faults (a disk that takes nothing, a rename that
// fails). Paths are UTF-8. Operations that fail report false or an empty
// result and leave the reason in LastOsError (platform/last_error.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// An open file positioned at its end; closed when destroyed. Used by one
// thread at a time.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Appends up to count bytes and returns how many the file took; 0 when it
  // took none (full disk, lost medium). Never throws.
  virtual size_t Write(const void* data, size_t count) = 0;
  // The file's current size in bytes, or -1 when it cannot be read.
  virtual int64_t Size() = 0;
};

struct DirEntry {
  std::string name;  // the entry's name without its folder
  bool isRegular = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file for appending, without a sharing restriction.
  virtual std::unique_ptr<WritableFile> OpenExisting(const std::string& path) = 0;
  // Creates a new, empty file with mode 0640 (the log holds order data; on
  // Windows it gets the folder's inherited permissions); an existing file is
  // opened instead and keeps its mode.
  virtual std::unique_ptr<WritableFile> Create(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Last modification in seconds since the epoch.
  virtual std::optional<int64_t> ModificationTime(const std::string& path) = 0;
  // Renames a file; never replaces an existing target.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Creates the folder with all missing parents; true when it exists after.
  virtual bool CreateFolders(const std::string& path) = 0;
  // The entries of the folder part of mask whose names match its name part,
  // where "*" stands for any run of characters and "?" for one character;
  // "." and ".." are never listed.
  virtual std::vector<DirEntry> List(const std::string& mask) = 0;
};

// The machine's own file system; lives as long as the process.
std::shared_ptr<FileSystem> DefaultFileSystem();

// The absolute, normalised form of path; a relative path is taken against the
// process's current directory.
std::string AbsolutePath(const std::string& path);
// The part of path up to its last "/" (without it), or "" when there is none.
std::string FolderOf(const std::string& path);
// The part of path after its last "/".
std::string NameOf(const std::string& path);

}  // namespace platform
