#include <errno.h>
#include <iconv.h>

#include <string>

#include "platform/codepage.h"

namespace platform {

namespace {

// glibc's iconv knows most Windows code pages as "CP" and the number.
std::string IconvName(unsigned codePage) {
  switch (codePage) {
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    default:
      return "CP" + std::to_string(codePage);
  }
}

class Conversion {
 public:
  Conversion(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Conversion() {
    if (Open()) iconv_close(cd_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

// libxml2 reads every code page through iconv here.
std::span<const NamedCodePage> SystemCodePages() { return {}; }

std::u16string CodePageToUtf16(unsigned codePage, std::string_view bytes, bool& valid) {
  const Conversion conversion("UTF-16LE", IconvName(codePage).c_str());
  valid = conversion.Open();
  if (!valid) return {};
  std::string utf16le;
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char buffer[1024];
  // The input, then a null input: a stateful conversion gives what it holds
  // back (glibc's CP1255 and CP1258 keep a letter until they know whether a
  // combining mark follows).
  while (true) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const bool flushing = inLeft == 0;
    const size_t result = flushing ? iconv(conversion.Get(), nullptr, nullptr, &out, &outLeft)
                                   : iconv(conversion.Get(), &in, &inLeft, &out, &outLeft);
    utf16le.append(buffer, static_cast<size_t>(out - buffer));
    if (result != static_cast<size_t>(-1)) {
      if (flushing) break;
      continue;
    }
    if (errno == E2BIG) continue;
    valid = false;
    if (flushing) break;
    // A byte the code page does not define, or a sequence cut off at the end.
    utf16le += "\xFD\xFF";
    ++in;
    --inLeft;
  }
  std::u16string text(utf16le.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16le[2 * i]) |
                                    static_cast<unsigned char>(utf16le[2 * i + 1]) << 8);
  }
  return text;
}

}  // namespace platform
