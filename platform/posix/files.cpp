/*
 * Carries out the file operations with POSIX calls. DefaultFileSystem hands out one shared
 * PosixFileSystem, whose OpenExisting and Create go through OpenFd to a PosixFile that owns the
 * descriptor and closes it. Failed system calls leave their reason in errno, which callers read
 * after a false or empty result.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

class PosixFile : public WritableFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  size_t Write(const void* data, size_t count) override {
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    // write may take only part of the data: with 100 bytes asked and 60 taken, the next call
    // offers the remaining 40 from p + 60.
    while (done < count) {
      const ssize_t n = ::write(fd_, p + done, count - done);
      // A signal that came before anything was written is no failure, so the call is repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }

  int64_t Size() override {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  }

 private:
  const int fd_;
};

std::unique_ptr<WritableFile> OpenFd(const std::string& path, int flags) {
  // O_APPEND puts each write at the current end of the file. The mode counts only when O_CREAT
  // makes a new file, and the umask can narrow it.
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_APPEND | O_CLOEXEC, 0640);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixFile>(fd);
}

// fnmatch gives "[" and "\" a meaning of their own; only "*" and "?" are
// wildcards here, so everything else is matched literally.
std::string EscapeForFnmatch(const std::string& pattern) {
  // For example, "a[1]*.log" becomes "a\[1\]*.log", which matches "a[1]x.log" but not "a1x.log".
  std::string out;
  for (char c : pattern) {
    if (c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<WritableFile> OpenExisting(const std::string& path) override { return OpenFd(path, 0); }
  std::unique_ptr<WritableFile> Create(const std::string& path) override { return OpenFd(path, O_CREAT); }

  bool Exists(const std::string& path) override {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link still counts as a taken name.
    return ::lstat(path.c_str(), &st) == 0;
  }

  std::optional<int64_t> ModificationTime(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<int64_t>(st.st_mtim.tv_sec);
  }

  bool Rename(const std::string& from, const std::string& to) override {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes can mean that the flag is not supported; any other, such as EEXIST for a
    // taken target, is final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace flag: check, then rename.
    if (Exists(to)) {
      errno = EEXIST;
      return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
  }

  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

  bool CreateFolders(const std::string& path) override {
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Saved because is_directory overwrites ec. Whether the folder exists afterwards decides the
    // result, not what create_directories reported.
    const int err = ec.value();
    if (std::filesystem::is_directory(path, ec)) return true;
    errno = err ? err : ENOTDIR;
    return false;
  }

  std::vector<DirEntry> List(const std::string& mask) override {
    std::vector<DirEntry> entries;
    const std::string folder = FolderOf(mask);
    const std::string pattern = EscapeForFnmatch(NameOf(mask));
    const std::string open = folder.empty() ? (mask.starts_with("/") ? "/" : ".") : folder;
    DIR* dir = ::opendir(open.c_str());
    if (!dir) return entries;
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (::fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
      struct stat st {};
      // Links are not followed, so a link to a regular file is listed as not regular, as is an
      // entry whose fstatat fails.
      const bool regular =
          ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
      entries.push_back({name, regular});
    }
    ::closedir(dir);
    return entries;
  }
};

}  // namespace

std::shared_ptr<FileSystem> DefaultFileSystem() {
  static const std::shared_ptr<FileSystem> fs = std::make_shared<PosixFileSystem>();
  return fs;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  // Works on the text alone, without resolving links: "/a/b/../c/" becomes "/a/c/", and the loop
  // then drops the trailing slash but leaves a lone "/".
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
