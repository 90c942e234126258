#include "platform/codepage.h"

#include <windows.h>

#include <algorithm>

#include "platform/surrogates.h"

namespace platform {

namespace {

// The text with every surrogate pair as one U+FFFD, which no 8-bit code page
// has: the system would give each half its own '?'.
std::u16string PairsAsOneUnit(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsSurrogatePairAt(text, i)) {
      out += u'\uFFFD';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// The system's ANSI code page, whichever it is; a character it lacks becomes
// one '?' rather than a look-alike ("best fit") character.
std::string Utf16ToAnsi(std::u16string_view original) {
  if (original.empty()) return {};
  std::u16string paired;
  std::u16string_view text = original;
  if (std::any_of(text.begin(), text.end(), [](char16_t c) { return IsLowSurrogate(c); })) {
    paired = PairsAsOneUnit(text);
    text = paired;
  }
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int units = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, nullptr, 0, "?", nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, out.data(), size, "?", nullptr);
  return out;
}

std::u16string AnsiToUtf16(std::string_view text) {
  if (text.empty()) return {};
  const int bytes = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, nullptr, 0);
  std::u16string out(static_cast<size_t>(size > 0 ? size : 0), u'\0');
  if (size > 0)
    MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, reinterpret_cast<wchar_t*>(out.data()), size);
  return out;
}

}  // namespace platform
