#pragma once
// The previous document rides inside the next one, so that the next title can
// show what changed at the station.
#include <string>
#include <string_view>

// The text with "<PrevXML>" prev "</PrevXML>" inserted as its third line and
// every line ended with CR LF (a line ends at CR LF, LF or CR). prev keeps its
// own line breaks. Throws EXmlError when the text has fewer than two lines.
std::u16string AttachPrevXml(std::u16string_view text, std::u16string_view prev);

// The text without its first "<?xml version="1.0" encoding="utf-8"?>", found
// regardless of ASCII letter case; a declaration in any other form stays.
std::u16string StripXmlDeclaration(std::u16string_view text);
