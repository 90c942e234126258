#pragma once
// The module's own formatter for texts with "%s" directives. No text is ever
// handed to printf as a format.
#include <optional>
#include <span>
#include <string>
#include <string_view>

// "%s" takes the next argument, "%%" gives "%". Any other directive, a "%s"
// without an argument left, or a trailing "%" fails (nullopt).
std::optional<std::string> FormatStrict(std::string_view format, std::span<const std::string> args);
std::optional<std::u16string> FormatStrict(std::u16string_view format, std::span<const std::u16string> args);
