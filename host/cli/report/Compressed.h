#pragma once
// Text kept small in the page: deflated in zlib's format, which the
// browser's DecompressionStream("deflate") opens, and written in base64.
#include <string>
#include <string_view>

namespace tq3host::report {

// Throws std::runtime_error when zlib fails.
std::string DeflateBase64(std::string_view text);

}  // namespace tq3host::report
