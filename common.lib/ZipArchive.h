#pragma once
// Zip archives of rotated log files, written through libzip. An archive is
// built in memory and written by Write (libzip writes a temporary file beside
// it and renames it over the target, so a failed write leaves the old archive
// as it was). Every failure raises EInOutError with libzip's message.
#include <cstdint>
#include <string>

struct zip;

class TZipArchive {
 public:
  // A new, empty archive that replaces any file at path when written.
  static TZipArchive Create(const std::string& path);
  // The archive at path with its entries, or an empty one when no file exists.
  static TZipArchive OpenForUpdate(const std::string& path);

  TZipArchive(TZipArchive&& other) noexcept;
  TZipArchive& operator=(TZipArchive&&) = delete;
  // Discards what was not written.
  ~TZipArchive();

  int64_t EntryCount() const;
  // Adds an entry (UTF-8 name, default compression) with the content that
  // sourcePath has when the archive is written.
  void AddFile(const std::string& entryName, const std::string& sourcePath);
  // Writes the archive with its old and new entries and closes it.
  void Write();

 private:
  TZipArchive(zip* archive, std::string path) : archive_(archive), path_(std::move(path)) {}
  static TZipArchive Open(const std::string& path, int flags);

  zip* archive_;
  std::string path_;
};
