// The version resource of the module and of tq3host.exe, read back with
// Windows' own version API as the file properties dialog reads it: the
// build's version and commit, the file's own name and kind.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "orbvidt_version.h"

namespace {

struct VersionedFile {
  const char* name;
  const char* variable;  // the environment variable that names the file
  const char* fallback;  // the file built here
  DWORD fileType;
  const char* originalName;
};
// GoogleTest finds this by argument-dependent lookup and prints a failing parameter as "module" or
// "tq3host" instead of dumping the struct's bytes.
void PrintTo(const VersionedFile& f, std::ostream* os) { *os << f.name; }

const VersionedFile kFiles[] = {
    {"module", "ORBVIDT_MODULE", "", VFT_DLL, "orbvidt_srv.dll"},
    {"tq3host", "ORBVIDT_TQ3HOST", TQ3HOST_PROGRAM, VFT_APP, "tq3host.exe"},
};

// Widens each char by itself with no code page, so the paths and value names passed in have to be
// ASCII; Narrow goes back the same way.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text);
  return out;
}

class VersionResource : public ::testing::TestWithParam<VersionedFile> {
 protected:
  void SetUp() override {
    const char* named = std::getenv(GetParam().variable);
    // An empty variable counts as unset. The module's fallback is itself empty, so its test runs
    // only when ORBVIDT_MODULE names the file.
    path_ = named && *named ? named : GetParam().fallback;
    ASSERT_FALSE(path_.empty()) << GetParam().variable << " names no file";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(Wide(path_).c_str(), &ignored);
    ASSERT_GT(size, 0u) << path_ << " has no version resource (error " << GetLastError() << ")";
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(Wide(path_).c_str(), 0, size, data_.data()));
  }

  std::string Value(const char* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + Wide(name);
    if (!VerQueryValueW(data_.data(), key.c_str(), &value, &length) || length == 0) return "<none>";
    return Narrow(static_cast<const wchar_t*>(value));
  }

  std::string path_;
  std::vector<unsigned char> data_;
};

TEST_P(VersionResource, NamesTheBuildsVersionCommitAndFile) {
  EXPECT_EQ(Value("FileVersion"), ORBVIDT_VERSION) << path_;
  EXPECT_EQ(Value("ProductVersion"), ORBVIDT_VERSION);
  EXPECT_EQ(Value("Commit"), ORBVIDT_COMMIT);
  EXPECT_EQ(Value("OriginalFilename"), GetParam().originalName);
  EXPECT_EQ(Value("ProductName"), "orbvidt_srv");
  EXPECT_NE(Value("FileDescription"), "<none>");

  void* fixed = nullptr;
  UINT length = 0;
  // The root block is the binary VS_FIXEDFILEINFO, separate from the strings read by Value, so the
  // two can disagree and both are checked.
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", &fixed, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
  EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(info.dwFileType, GetParam().fileType);
  // The macro expands to a comma-separated list. Each DWORD packs two numbers, the first in the
  // high half: 1, 2, 3, 4 would give 0x00010002 and 0x00030004.
  const DWORD numbers[] = {ORBVIDT_VERSION_NUMBERS};
  EXPECT_EQ(info.dwFileVersionMS, (numbers[0] << 16) | numbers[1]);
  EXPECT_EQ(info.dwFileVersionLS, (numbers[2] << 16) | numbers[3]);
  EXPECT_EQ(info.dwProductVersionMS, info.dwFileVersionMS);
  EXPECT_EQ(info.dwProductVersionLS, info.dwFileVersionLS);
}

INSTANTIATE_TEST_SUITE_P(Files, VersionResource, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
