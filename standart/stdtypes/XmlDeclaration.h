#pragma once
// The XML declaration the module writes before every title and record, that
// a previous document loses, and that every query to the host begins with.
#include <string_view>

namespace xml {

inline constexpr std::string_view kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

}  // namespace xml
