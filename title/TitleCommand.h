#pragma once
// The title command: the one document that carries a situation title and a
// back-office record to the host.
#include <string>
#include <string_view>

// <TQ3CMD CMD="XmlTransport"> with ORBVIDEO_SEND_TITLE and ORBVIDEO_ZAV_TITLE,
// each holding its text (UTF-8) in one CDATA section, byte for byte as the
// XML engine writes such a section (empty for an empty text, split after
// "]]" where the text holds "]]>"); no XML declaration, line breaks only
// inside the texts and always CR LF, nothing blank at either end.
std::string BuildTitleCommand(std::string_view title, std::string_view record);
