#pragma once
// The module's own formatting: texts with "%s" directives, whole numbers. No
// text is ever handed to printf as a format.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The module's one filler of "%s" directives: "%s" takes the next argument,
// "%%" gives "%". Any other directive, a "%s" without an argument left, or a
// trailing "%" fails (nullopt); arguments left over are not used.
std::optional<std::string> FormatStrict(std::string_view format, std::span<const std::string> args);
std::optional<std::u16string> FormatStrict(std::u16string_view format, std::span<const std::u16string> args);

// The number in decimal digits, with a leading "-" when it is negative.
std::u16string DecimalText(int64_t value);
