#pragma once
// Encodings the XML engine cannot read or write by itself on this platform
// (the Windows code pages, where libxml2 has no iconv): documents and
// stylesheets may declare them all the same.
#include <span>

#include "platform/codepage.h"

namespace xml {

// Registers with libxml2 an encoding handler for each page, under each of its
// names, converting as the platform does (platform::CodePageToUtf16); a
// character the page lacks is written as a character reference. Every page
// must be single-byte. At most 32 pages in all are registered; further ones
// are left out. Like all of libxml2's registrations it must not run while
// another thread parses or serializes. InitXmlEngine registers
// platform::SystemCodePages().
void RegisterCodePageEncodings(std::span<const platform::NamedCodePage> pages);

}  // namespace xml
