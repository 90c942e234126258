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
  EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(platform::Utf8ToUtf16("\xC3"), u"\uFFFD");
  EXPECT_EQ(platform::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
}

TEST(Codepage, AnsiIsWindows1252) {
  EXPECT_EQ(platform::Utf16ToAnsi(u"caf\u00e9 \u20ac \u0431"), "caf\xE9 \x80 ?");
  EXPECT_EQ(platform::AnsiToUtf16("\x80\xE9\x81"), u"\u20ac\u00e9\u0081");
}

}  // namespace
