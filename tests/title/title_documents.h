#pragma once
// Deliveries and host order documents for the title service's tests, and
// reading the module's log back.
#include <string>
#include <string_view>
#include <vector>

#include "support/order_documents.h"

namespace title_test {

using test_support::kDeclaration;
using test_support::ReadText;
using test_support::Utf8;

// A host order document: the declaration line, the root start tag on a line
// of its own, the body, the end tag, each line ended by LF (as a document
// reads once it has come out of a delivery).
std::u16string OrderDocument(std::u16string_view situation, std::u16string_view guid,
                             std::u16string_view body = u"<Station code=\"1\"/>");
// An "XmlTransport" delivery carrying the payload in one CDATA section.
std::u16string Delivery(std::u16string_view payload);

// The lines of a file (CR LF, LF or CR end a line), as UTF-8; none when the
// file is missing.
std::vector<std::string> ReadLines(const std::string& path);
// The line without its leading "dd.mm.yyyy hh:mm:ss:zzz" and the blank after
// it; a line without a time stamp comes back unchanged.
std::string WithoutTimeStamp(const std::string& line);
bool HasTimeStamp(const std::string& line);

}  // namespace title_test
