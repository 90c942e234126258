#pragma once
// Host order documents and the deliveries that carry them, and reading what
// the module wrote back.
#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

inline constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// The declaration, the prolog (when given) on a line of its own, the root
// start tag with its attributes on a line of its own, the body, the end tag;
// every line ended by `newline`.
std::u16string OrderDocument(std::u16string_view attributes, std::u16string_view body,
                             std::u16string_view prolog, std::u16string_view newline);
// An "XmlTransport" delivery carrying the payload in one CDATA section, the
// declaration ended by `newline`.
std::u16string Delivery(std::u16string_view payload, std::u16string_view newline);

// The whole file; empty when it is missing.
std::string ReadText(const std::filesystem::path& path);
std::string Utf8(std::u16string_view text);

}  // namespace test_support
