/*
 * Wraps one libzip handle per object: Open obtains it, AddFile queues entries on it, and Write or
 * the destructor ends it. A null archive_ means there is nothing left to discard.
 */
#include "common.lib/ZipArchive.h"

#include <zip.h>

#include "standart/stdtypes/Exception.h"

namespace {

std::string CodeMessage(int code) {
  // The text belongs to error, so it is copied before zip_error_fini frees it.
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, const std::string& reason) {
  throw EInOutError(what + " " + path + ": " + reason);
}

}  // namespace

TZipArchive TZipArchive::Open(const std::string& path, int flags) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), flags, &code);
  if (!archive) Fail("Cannot open archive", path, CodeMessage(code));
  return TZipArchive(archive, path);
}

TZipArchive TZipArchive::Create(const std::string& path) { return Open(path, ZIP_CREATE | ZIP_TRUNCATE); }

TZipArchive TZipArchive::OpenForUpdate(const std::string& path) { return Open(path, ZIP_CREATE); }

TZipArchive::TZipArchive(TZipArchive&& other) noexcept
    : archive_(other.archive_), path_(std::move(other.path_)) {
  // Otherwise both objects would discard the same handle.
  other.archive_ = nullptr;
}

TZipArchive::~TZipArchive() {
  if (archive_) zip_discard(archive_);
}

int64_t TZipArchive::EntryCount() const { return zip_get_num_entries(archive_, 0); }

void TZipArchive::AddFile(const std::string& entryName, const std::string& sourcePath) {
  zip_source_t* source = zip_source_file(archive_, sourcePath.c_str(), 0, -1);
  if (!source) Fail("Cannot read", sourcePath, zip_strerror(archive_));
  // A successful add hands source over to the archive; only a failed one leaves it to be freed
  // here.
  if (zip_file_add(archive_, entryName.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(source);
    Fail("Cannot add " + entryName + " to archive", path_, zip_strerror(archive_));
  }
}

void TZipArchive::Write() {
  // A failed zip_close leaves the handle open for the destructor to discard; a successful one
  // frees it, hence the null below.
  if (zip_close(archive_) != 0) Fail("Cannot write archive", path_, zip_strerror(archive_));
  archive_ = nullptr;
}
