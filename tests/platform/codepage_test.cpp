/*
 * Checks the conversions between UTF-16 and UTF-8 and between UTF-16 and the ANSI code page, in
 * both directions. Fixed samples come first, then malformed input, then conversions at chosen
 * positions in a long ASCII text, and last a sweep over the whole range. Malformed input is
 * replaced by U+FFFD, and a character the ANSI page lacks becomes a question mark.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, Utf16AndUtf8RoundTrip) {
  const std::u16string text = u"Borscht \u0431\u043e\u0440\u0449 \u20ac \U0001F600";
  const std::string utf8 = platform::Utf16ToUtf8(text);
  EXPECT_EQ(utf8, "Borscht \xD0\xB1\xD0\xBE\xD1\x80\xD1\x89 \xE2\x82\xAC \xF0\x9F\x98\x80");
  EXPECT_EQ(platform::Utf8ToUtf16(utf8), text);
}

TEST(Codepage, MalformedInputBecomesReplacementCharacter) {
  // The expected literal is split because "a" would otherwise be read as a further hex digit of
  // \xBD.
  EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"),
            "\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(platform::Utf8ToUtf16("\xC3"), u"\uFFFD");
  EXPECT_EQ(platform::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
}

TEST(Codepage, AnsiIsWindows1252) {
  EXPECT_EQ(platform::Utf16ToAnsi(u"caf\u00e9 \u20ac \u0431"), "caf\xE9 \x80 ?");
  // Windows-1252 assigns no character to 0x81; it passes through as U+0081, so the byte can be
  // restored.
  EXPECT_EQ(platform::AnsiToUtf16("\x80\xE9\x81"), u"\u20ac\u00e9\u0081");
}

// Texts are copied a block at a time while they are ASCII: a character that
// needs conversion must be found wherever it stands, and a surrogate pair or
// a UTF-8 sequence may straddle the end of a block.
TEST(Codepage, NonAsciiAnywhereInALongAsciiText) {
  // With 15 characters in front, the three bytes of the euro sign take positions 15 to 17 and
  // cross a boundary at 16.
  for (size_t at : {0, 1, 15, 16, 17, 31, 32, 33, 40}) {
    SCOPED_TRACE(at);
    const std::u16string before(at, u'a');
    const std::u16string after(40 - at, u'z');
    const std::string before8(at, 'a');
    const std::string after8(40 - at, 'z');
    EXPECT_EQ(platform::Utf16ToUtf8(before + u"\u00e9\U0001F600" + after),
              before8 + "\xC3\xA9\xF0\x9F\x98\x80" + after8);
    EXPECT_EQ(platform::Utf8ToUtf16(before8 + "\xE2\x82\xAC\xF0\x9F\x98\x80" + after8),
              before + u"\u20ac\U0001F600" + after);
    EXPECT_EQ(platform::Utf16ToUtf8(before + std::u16string(1, char16_t(0xDC00)) + after),
              before8 + "\xEF\xBF\xBD" + after8);
    EXPECT_EQ(platform::Utf16ToUtf8(before + std::u16string(1, char16_t(0xD800))), before8 + "\xEF\xBF\xBD");
    // A sequence cut off by the end of the text gives one replacement for each of its two bytes.
    EXPECT_EQ(platform::Utf8ToUtf16(before8 + "\xE2\x82"), before + u"\uFFFD\uFFFD");
    EXPECT_EQ(platform::Utf16ToAnsi(before + u"\u20ac\U0001F600" + after), before8 + "\x80?" + after8);
    EXPECT_EQ(platform::AnsiToUtf16(before8 + "\x80\x8D" + after8), before + u"\u20ac\u008d" + after);
  }
}

TEST(Codepage, EveryCharacterRoundTrips) {
  for (char32_t c = 0; c < 0x110000; ++c) {
    // Surrogates are not characters and would come back as U+FFFD.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::u16string text = u"0123456789abcdefghij";
    if (c < 0x10000) {
      text += static_cast<char16_t>(c);
    } else {
      // For U+1F600 the remainder is 0xF600, which gives the pair D83D DE00.
      text += static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 | ((c - 0x10000) & 0x3FF));
    }
    ASSERT_EQ(platform::Utf8ToUtf16(platform::Utf16ToUtf8(text)), text) << std::hex << uint32_t(c);
  }
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    ASSERT_EQ(platform::Utf16ToAnsi(platform::AnsiToUtf16(byte)), byte) << b;
  }
}

}  // namespace
