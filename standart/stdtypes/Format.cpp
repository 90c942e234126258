/*
 * Expands "%s" and "%%" in a single left-to-right pass, with one template serving 8-bit and UTF-16
 * texts.
 */
#include "standart/stdtypes/Format.h"

namespace {

template <class Char>
std::optional<std::basic_string<Char>> FormatImpl(std::basic_string_view<Char> format,
                                                  std::span<const std::basic_string<Char>> args) {
  std::basic_string<Char> out;
  out.reserve(format.size());
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != Char('%')) {
      out += format[i];
      continue;
    }
    // Tested before ++i, which would otherwise read past the end of the view.
    if (i + 1 >= format.size()) return std::nullopt;
    const Char d = format[++i];
    if (d == Char('%')) {
      out += Char('%');
    } else if (d == Char('s') && next < args.size()) {
      // Inserted text is not scanned again, so an argument "5%" stays "5%".
      out += args[next++];
    } else {
      return std::nullopt;
    }
  }
  // Surplus arguments are ignored: "a%s" with "b" and "c" gives "ab".
  return out;
}

}  // namespace

std::optional<std::string> FormatStrict(std::string_view format, std::span<const std::string> args) {
  return FormatImpl<char>(format, args);
}

std::optional<std::u16string> FormatStrict(std::u16string_view format, std::span<const std::u16string> args) {
  return FormatImpl<char16_t>(format, args);
}

std::u16string DecimalText(int64_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}
