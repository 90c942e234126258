/*
 * Builds JSON text by appending to a string the caller owns, so nested values grow in one buffer.
 * Strings are copied in runs of plain ASCII; a byte that stops a run is either escaped or, from
 * 0x80 up, decoded as UTF-8 before it is copied. Arrays of strings and records add only brackets
 * and commas around values written that way.
 */
#include "host/cli/report/Json.h"

#include <cstdint>

namespace tq3host::report {

namespace {

constexpr const char* kHex = "0123456789abcdef";

// Writes four hex digits, so the unit must fit in 16 bits: 0x2028 gives 2, 0, 2, 8.
void AppendUnicodeEscape(std::string& out, uint32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// The length of the well-formed UTF-8 sequence at text[i], 0 when there is none.
size_t SequenceLength(std::string_view text, size_t i, uint32_t& codePoint) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  uint32_t min = 0;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are no lead bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80
  // 80 to 0x110000.
  if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

// Printable ASCII that JSON writes as it is; '<', '>' and '&' too when the
// text is never read as markup.
bool Plain(unsigned char c, Markup markup) {
  if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
  return markup == Markup::Kept || (c != '<' && c != '>' && c != '&');
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text, Markup markup) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    size_t run = i;
    while (run < text.size() && Plain(static_cast<unsigned char>(text[run]), markup)) ++run;
    if (run > i) {
      out.append(text.substr(i, run - i));
      i = run;
      // Without this, a text ending in a plain run would be read past its end below.
      if (i == text.size()) break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '<':
        case '>':
        case '&':
          AppendUnicodeEscape(out, c);
          break;
        default:
          if (c < 0x20 || c == 0x7F)
            AppendUnicodeEscape(out, c);
          else
            out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    uint32_t codePoint = 0;
    const size_t length = SequenceLength(text, i, codePoint);
    if (length == 0) {
      // Only one byte is skipped, so a valid character after a broken sequence survives: E2 82 41
      // gives two replacements, then A.
      AppendUnicodeEscape(out, 0xFFFD);
      ++i;
    } else if (codePoint == 0x2028 || codePoint == 0x2029) {
      // JSON allows these two raw, but older JavaScript ends a line at them inside a string
      // literal.
      AppendUnicodeEscape(out, codePoint);
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += '"';
}

void AppendJsonStrings(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, texts[i]);
  }
  out += ']';
}

void JsonRecord::AppendTo(std::string& out) const {
  out += '[';
  for (size_t i = 0; i < values_.size(); ++i) {
    if (i > 0) out += ',';
    // Each value is already JSON, so escaping it here would encode it twice.
    out += values_[i];
  }
  out += ']';
}

}  // namespace tq3host::report
