#pragma once
// UTF-8 paths and texts of the platform headers as the wide strings the
// Windows API takes, and back.
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace platform::win32 {

inline std::wstring Wide(std::string_view utf8) {
  const std::u16string text = Utf8ToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}

inline std::string Narrow(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace platform::win32
