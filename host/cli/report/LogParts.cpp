#include "host/cli/report/LogParts.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/critical_section.h"

namespace tq3host::report {

namespace {

namespace fs = std::filesystem;

struct ArchiveDeleter {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDeleter>;
struct EntryDeleter {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryDeleter>;

// libzip reads an archive's entry times with the C library's mktime, whose
// time-zone state all threads share: the log's readers open their archives
// one at a time.
platform::Mutex& ArchiveOpening() {
  static platform::Mutex opening;
  return opening;
}

ArchivePtr OpenArchive(const std::string& path) {
  int code = 0;
  ArchivePtr archive;
  {
    const platform::MutexLock hold(ArchiveOpening());
    archive.reset(zip_open(path.c_str(), ZIP_RDONLY, &code));
  }
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("cannot open the archive " + path + ": " + reason);
  }
  return archive;
}

// Zip archives begin with a local file header, or, when empty, with the end
// record; no log line begins with either.
bool IsZipArchive(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  if (!in.read(magic, sizeof magic)) return false;
  return magic[0] == 'P' && magic[1] == 'K' &&
         ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

class FileStream : public ByteStream {
 public:
  explicit FileStream(const LogPart& part) : name_(part.name), in_(part.path, std::ios::binary) {
    if (!in_) throw std::runtime_error("cannot read " + part.path);
  }
  size_t Read(char* buffer, size_t size) override {
    in_.read(buffer, static_cast<std::streamsize>(size));
    if (in_.bad()) throw std::runtime_error("reading " + name_ + " failed");
    return static_cast<size_t>(in_.gcount());
  }

 private:
  std::string name_;
  std::ifstream in_;
};

class EntryStream : public ByteStream {
 public:
  explicit EntryStream(const LogPart& part) : name_(part.name), archive_(OpenArchive(part.path)) {
    entry_.reset(zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(part.entry), 0));
    if (!entry_) throw std::runtime_error("cannot read " + name_ + ": " + zip_strerror(archive_.get()));
  }
  size_t Read(char* buffer, size_t size) override {
    const zip_int64_t got = zip_fread(entry_.get(), buffer, size);
    if (got < 0) throw std::runtime_error("reading " + name_ + " failed: " + zip_file_strerror(entry_.get()));
    return static_cast<size_t>(got);
  }

 private:
  std::string name_;
  ArchivePtr archive_;  // outlives its entry: declared first
  EntryPtr entry_;
};

}  // namespace

std::vector<LogPart> ListLogParts(const std::vector<std::string>& paths) {
  std::vector<LogPart> parts;
  for (const auto& path : paths) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) throw std::runtime_error("cannot read " + path + ": not a file");
    const std::string fileName = fs::path(path).filename().string();
    if (!IsZipArchive(path)) {
      parts.push_back({path, -1, fileName, static_cast<uint64_t>(fs::file_size(path))});
      continue;
    }
    ArchivePtr archive = OpenArchive(path);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t stat;
      zip_stat_init(&stat);
      if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0)
        throw std::runtime_error("cannot read the archive " + path + ": " + zip_strerror(archive.get()));
      const std::string entryName = (stat.valid & ZIP_STAT_NAME) ? stat.name : std::to_string(i);
      parts.push_back({path, i, fileName + ":" + entryName, (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0});
    }
  }
  return parts;
}

std::unique_ptr<ByteStream> OpenLogPart(const LogPart& part) {
  if (part.entry < 0) return std::make_unique<FileStream>(part);
  return std::make_unique<EntryStream>(part);
}

}  // namespace tq3host::report
