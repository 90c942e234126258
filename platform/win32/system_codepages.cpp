#include <windows.h>

#include <climits>
#include <vector>

#include "platform/codepage.h"

namespace platform {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// The names are those iconv gives the same code pages, so that a document
// reads alike on every platform.
constexpr const char* k1250[] = {"windows-1250", "CP1250", "MS-EE"};
constexpr const char* k1251[] = {"windows-1251", "CP1251", "MS-CYRL"};
constexpr const char* k1252[] = {"windows-1252", "CP1252", "MS-ANSI"};
constexpr const char* k1253[] = {"windows-1253", "CP1253", "MS-GREEK"};
constexpr const char* k1254[] = {"windows-1254", "CP1254", "MS-TURK"};
constexpr const char* k1255[] = {"windows-1255", "CP1255", "MS-HEBR"};
constexpr const char* k1256[] = {"windows-1256", "CP1256", "MS-ARAB"};
constexpr const char* k1257[] = {"windows-1257", "CP1257", "WINBALTRIM"};
constexpr const char* k1258[] = {"windows-1258", "CP1258"};
constexpr const char* k866[] = {"IBM866", "CP866", "csIBM866"};
constexpr const char* k20866[] = {"KOI8-R", "KOI8R", "csKOI8R"};

// Without iconv, libxml2 reads none of these.
constexpr NamedCodePage kCodePages[] = {
    {1250, k1250}, {1251, k1251}, {1252, k1252}, {1253, k1253}, {1254, k1254},   {1255, k1255},
    {1256, k1256}, {1257, k1257}, {1258, k1258}, {866, k866},   {20866, k20866},
};

}  // namespace

std::span<const NamedCodePage> SystemCodePages() {
  // Only what this system has, and only single-byte pages: the XML engine's
  // handlers read one byte as one character.
  static const std::vector<NamedCodePage> present = [] {
    std::vector<NamedCodePage> pages;
    for (const NamedCodePage& page : kCodePages) {
      CPINFO info;
      if (GetCPInfo(page.number, &info) && info.MaxCharSize == 1) pages.push_back(page);
    }
    return pages;
  }();
  return present;
}

std::u16string CodePageToUtf16(unsigned codePage, std::string_view bytes, bool& valid) {
  valid = bytes.size() <= static_cast<size_t>(INT_MAX);
  if (bytes.empty() || !valid) return {};
  const int size = static_cast<int>(bytes.size());
  DWORD flags = MB_ERR_INVALID_CHARS;
  int units = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  if (units == 0) {
    valid = false;
    if (GetLastError() != ERROR_NO_UNICODE_TRANSLATION) return {};
    flags = 0;
    units = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  }
  std::u16string text(static_cast<size_t>(units), u'\0');
  if (units > 0) {
    MultiByteToWideChar(codePage, flags, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()), units);
  }
  return text;
}

}  // namespace platform
