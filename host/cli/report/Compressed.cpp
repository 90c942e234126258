/*
 * Compresses a text in a single zlib call and encodes the resulting bytes as base64, three bytes
 * to four characters.
 */
#include "host/cli/report/Compressed.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace tq3host::report {

namespace {

// zlib's default: a third of the size of its fastest level, for a fifth of
// the time the page takes to write (docs/performance.md).
constexpr int kLevel = 6;

std::string Base64(const unsigned char* data, size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < size; i += 3) {
    const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 0x3F];
  }
  // One or two bytes are left over. One gives two characters and "==", so the single byte "A"
  // becomes "QQ=="; two give three characters and one "=".
  if (i < size) {
    const bool two = i + 1 < size;
    const uint32_t v = (uint32_t{data[i]} << 16) | (two ? uint32_t{data[i + 1]} << 8 : 0);
    out += kAlphabet[(v >> 18) & 0x3F];
    out += kAlphabet[(v >> 12) & 0x3F];
    out += two ? kAlphabet[(v >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

std::string DeflateBase64(std::string_view text) {
  // compressBound is the worst case for this length, so the buffer cannot turn out too small.
  // compress2 then replaces `size` with the real length, which is why the encoding below uses
  // `size` and not the length of `deflated`.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string deflated(size, '\0');
  const int result =
      compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                static_cast<uLong>(text.size()), kLevel);
  if (result != Z_OK)
    throw std::runtime_error("cannot compress the page's documents: zlib " + std::to_string(result));
  return Base64(reinterpret_cast<const unsigned char*>(deflated.data()), size);
}

}  // namespace tq3host::report
