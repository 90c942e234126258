#include "title/xml/XmlEncodings.h"

#include <libxml/encoding.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/critical_section.h"

namespace xml {

namespace {

// libxml2's conversion functions get no context: each slot has a pair of its
// own, made from its index.
constexpr size_t kSlots = 32;

constexpr int32_t kUndefined = -1;

// A registered code page as two tables. The pages are single-byte, so every
// byte is a whole character: a chunk of input ends between two characters
// wherever it ends, and nothing is held back for the next chunk.
struct CodePageTables {
  // The character of each byte, or kUndefined.
  std::array<int32_t, 256> toUnicode{};
  // (character, byte) for every defined byte, ordered by character.
  std::array<std::pair<char16_t, unsigned char>, 256> fromUnicode{};
  size_t fromUnicodeSize = 0;
};

platform::Mutex g_registration;
// Written under g_registration before the slot's handler is registered, read
// only after.
std::array<CodePageTables, kSlots> g_tables;
size_t g_usedSlots GUARDED_BY(g_registration) = 0;

// libxml2's conventions for both directions: *inlen and *outlen give the
// room and come back as the bytes taken and written; the result is the bytes
// written, -2 for input that cannot be converted (the output direction writes
// a character reference for it and goes on) or -3 for a character cut off by
// the end of the chunk (kept for the next call).

int ToUtf8(const CodePageTables& tables, unsigned char* out, int* outlen, const unsigned char* in,
           int* inlen) noexcept {
  const unsigned char* const inStart = in;
  const unsigned char* const inEnd = in + *inlen;
  unsigned char* const outStart = out;
  unsigned char* const outEnd = out + *outlen;
  int result = 0;
  for (; in < inEnd; ++in) {
    const int32_t c = tables.toUnicode[*in];
    if (c == kUndefined) {
      result = -2;
      break;
    }
    const ptrdiff_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (outEnd - out < length) break;
    if (length == 1) {
      *out++ = static_cast<unsigned char>(c);
    } else if (length == 2) {
      *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
      *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
      *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
  }
  *inlen = static_cast<int>(in - inStart);
  *outlen = static_cast<int>(out - outStart);
  return result < 0 ? result : *outlen;
}

// The length of the UTF-8 sequence at `in` (with `left` bytes to the end of
// the chunk) and its character; 0 when the chunk ends inside it, -1 when it
// is malformed.
int NextUtf8(const unsigned char* in, ptrdiff_t left, char32_t& c) {
  const unsigned char lead = in[0];
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  const int length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0) return -1;
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const char32_t least = kLeast[length];
  c = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if (k >= left) return 0;
    if ((in[k] & 0xC0) != 0x80) return -1;
    c = (c << 6) | (in[k] & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  return length;
}

int FromUtf8(const CodePageTables& tables, unsigned char* out, int* outlen, const unsigned char* in,
             int* inlen) noexcept {
  if (in == nullptr) {
    // The first call, made to start a stateful encoding: nothing to do.
    *outlen = 0;
    *inlen = 0;
    return 0;
  }
  const unsigned char* const inStart = in;
  const unsigned char* const inEnd = in + *inlen;
  unsigned char* const outStart = out;
  unsigned char* const outEnd = out + *outlen;
  const auto* const mapBegin = tables.fromUnicode.data();
  const auto* const mapEnd = mapBegin + tables.fromUnicodeSize;
  int result = 0;
  while (in < inEnd && out < outEnd) {
    char32_t c = 0;
    const int length = NextUtf8(in, inEnd - in, c);
    if (length <= 0) {
      result = length == 0 ? -3 : -2;
      break;
    }
    const auto* found = std::lower_bound(mapBegin, mapEnd, c, [](const auto& entry, char32_t value) {
      return static_cast<char32_t>(entry.first) < value;
    });
    if (found == mapEnd || found->first != c) {
      result = -2;
      break;
    }
    *out++ = found->second;
    in += length;
  }
  *inlen = static_cast<int>(in - inStart);
  *outlen = static_cast<int>(out - outStart);
  return result < 0 ? result : *outlen;
}

template <size_t Slot>
int SlotToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  return ToUtf8(g_tables[Slot], out, outlen, in, inlen);
}

template <size_t Slot>
int SlotFromUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  return FromUtf8(g_tables[Slot], out, outlen, in, inlen);
}

struct Conversions {
  xmlCharEncodingInputFunc input;
  xmlCharEncodingOutputFunc output;
};

template <size_t... Slot>
constexpr std::array<Conversions, kSlots> MakeConversions(std::index_sequence<Slot...>) {
  return {Conversions{&SlotToUtf8<Slot>, &SlotFromUtf8<Slot>}...};
}

constexpr std::array<Conversions, kSlots> kConversions = MakeConversions(std::make_index_sequence<kSlots>());

// Each byte on its own through the platform. A byte that does not give
// exactly one character stays undefined.
void Fill(CodePageTables& tables, unsigned codePage) {
  tables.fromUnicodeSize = 0;
  for (unsigned byte = 0; byte < tables.toUnicode.size(); ++byte) {
    const char b = static_cast<char>(byte);
    bool valid = false;
    const std::u16string text = platform::CodePageToUtf16(codePage, std::string_view(&b, 1), valid);
    const bool character = valid && text.size() == 1 && (text[0] < 0xD800 || text[0] > 0xDFFF);
    tables.toUnicode[byte] = character ? text[0] : kUndefined;
    if (character) tables.fromUnicode[tables.fromUnicodeSize++] = {text[0], static_cast<unsigned char>(byte)};
  }
  // Stable: of several bytes for one character, the first is written.
  std::stable_sort(tables.fromUnicode.begin(), tables.fromUnicode.begin() + tables.fromUnicodeSize,
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace

void RegisterCodePageEncodings(std::span<const platform::NamedCodePage> pages) {
  const platform::MutexLock lock(g_registration);
  for (const platform::NamedCodePage& page : pages) {
    if (g_usedSlots == kSlots) return;
    if (page.names.empty()) continue;
    CodePageTables& tables = g_tables[g_usedSlots];
    Fill(tables, page.number);
    // A page the system does not have.
    if (tables.fromUnicodeSize == 0) continue;
    const Conversions& conversions = kConversions[g_usedSlots];
    // libxml2 keeps the handler, under the name in capitals, for the rest of
    // the process; the other names are aliases of that one.
    if (xmlNewCharEncodingHandler(page.names[0], conversions.input, conversions.output) == nullptr) continue;
    ++g_usedSlots;
    for (const char* alias : page.names.subspan(1)) xmlAddEncodingAlias(page.names[0], alias);
  }
}

}  // namespace xml
