#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

TEST(SystemCodePages, ConvertsByCodePageNumber) {
  struct Case {
    unsigned number;
    std::string bytes;
    std::u16string text;
  } const cases[] = {
      {1251, "\xCF\xF0\xE8 \x88", u"\u041f\u0440\u0438 \u20ac"},
      {1252, "caf\xE9 \x80", u"caf\u00e9 \u20ac"},
      {866, "\x8F\xE0\xA8", u"\u041f\u0440\u0438"},
      {20866, "\xF0\xD2\xC9", u"\u041f\u0440\u0438"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    bool valid = false;
    EXPECT_EQ(platform::CodePageToUtf16(c.number, c.bytes, valid), c.text);
    EXPECT_TRUE(valid);
  }
  bool valid = true;
  EXPECT_EQ(platform::CodePageToUtf16(59999, "abc", valid), u"");
  EXPECT_FALSE(valid);
}

// What the XML engine's handlers rely on: every listed page is named, keeps
// ASCII (so the engine can read the declaration that names it) and reads each
// byte as at most one character.
TEST(SystemCodePages, ListedPagesAreNamedSingleByteAndKeepAscii) {
  for (const platform::NamedCodePage& page : platform::SystemCodePages()) {
    SCOPED_TRACE(page.number);
    EXPECT_FALSE(page.names.empty());
    for (unsigned byte = 0; byte < 256; ++byte) {
      const char b = static_cast<char>(byte);
      bool valid = false;
      const std::u16string text = platform::CodePageToUtf16(page.number, std::string_view(&b, 1), valid);
      EXPECT_LE(text.size(), 1u) << byte;
      if (byte < 0x80) {
        EXPECT_EQ(text, std::u16string(1, static_cast<char16_t>(byte))) << byte;
      }
    }
  }
}

}  // namespace
