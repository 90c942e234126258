#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "title/xml/XmlDocument.h"
#include "title/xml/XmlEncodings.h"
#include "title/xml/XmlEngine.h"
#include "title/xml/XmlPtr.h"

namespace {

// A text in a code page, and the same text in UTF-8. Documents that declare
// any of the names must read as that text on every platform: through iconv
// where the engine has it, through the module's handlers where it does not.
struct CodePageCase {
  unsigned number;
  std::vector<std::string> names;
  std::string bytes;
  std::string utf8;
};

const std::vector<CodePageCase>& Cases() {
  static const std::vector<CodePageCase> cases = {
      {1250,
       {"windows-1250", "Windows-1250", "CP1250", "cp1250", "MS-EE"},
       "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
       "belsk\xE9 \xF3"
       "dy",
       "Příliš žluťoučký kůň úpěl ďábelské ódy"},
      {1251,
       {"windows-1251", "WINDOWS-1251", "CP1251", "cp1251", "MS-CYRL"},
       "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xE1\xF3\xEB\xEE\xEA \xB9 \x88",
       "Съешь же ещё этих булок № €"},
      {1252,
       {"windows-1252", "CP1252", "cp1252", "MS-ANSI"},
       "Caf\xE9 \x93na\xEFve\x94 \x96 5 \x80 \x85 \x8Cuvre",
       "Café “naïve” – 5 € … Œuvre"},
      {1253,
       {"windows-1253", "CP1253", "MS-GREEK"},
       "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 \xEA\xFC\xF3\xEC\xE5 \xA2\xD9",
       "Καλημέρα κόσμε ΆΩ"},
      {1254,
       {"windows-1254", "CP1254", "MS-TURK"},
       "G\xFCnayd\xFDn \xF0\xFC\xFE\xF6\xE7 \xDD\xD0\xDE",
       "Günaydın ğüşöç İĞŞ"},
      // Letters only: iconv combines a letter with a following mark, the
      // Windows conversion does not.
      {1255, {"windows-1255", "CP1255", "MS-HEBR"}, "\xF9\xEC\xE5\xED \xF2\xE5\xEC\xED \xA4", "שלום עולם ₪"},
      {1256,
       {"windows-1256", "CP1256", "MS-ARAB"},
       "\xE3\xD1\xCD\xC8\xC7 \xC8\xC7\xE1\xDA\xC7\xE1\xE3 \xA1\xBF",
       "مرحبا بالعالم ،؟"},
      {1257,
       {"windows-1257", "CP1257", "WINBALTRIM"},
       "\xC0\xFEuolas \xEBgl\xEB \xF8\xFB \xD0iauliai",
       "Ąžuolas ėglė ųū Šiauliai"},
      {1258, {"windows-1258", "CP1258"}, "\xD0\xC3\xD5\xDD \xF0\xE3\xF5\xFD \xC2\xCA\xD4", "ĐĂƠƯ đăơư ÂÊÔ"},
      {866,
       {"cp866", "CP866", "IBM866", "csIBM866"},
       "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0 \xCD\xBB \xF1",
       "Привет, мир ═╗ ё"},
      {20866,
       {"koi8-r", "KOI8-R", "KOI8R", "csKOI8R"},
       "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2 \x80\x81 \xA3",
       "Привет, мир ─│ ё"},
  };
  return cases;
}

// The module's own handlers, registered for every case under a name of
// their own, so that they are tested on every platform (on Windows they also
// serve the names above).
std::string OwnName(const CodePageCase& c) { return "orbvidt-test-" + std::to_string(c.number); }

struct OwnHandlers {
  std::vector<std::string> names;
  std::vector<const char*> pointers;
  std::vector<platform::NamedCodePage> pages;
};

void RegisterOwnHandlers() {
  static const OwnHandlers own = [] {
    OwnHandlers handlers;
    for (const CodePageCase& c : Cases()) handlers.names.push_back(OwnName(c));
    for (const std::string& name : handlers.names) handlers.pointers.push_back(name.c_str());
    for (size_t i = 0; i < Cases().size(); ++i)
      handlers.pages.push_back({Cases()[i].number, std::span(&handlers.pointers[i], 1)});
    xml::InitXmlEngine();
    xml::RegisterCodePageEncodings(handlers.pages);
    return handlers;
  }();
}

std::vector<std::string> AllNames(const CodePageCase& c) {
  std::vector<std::string> names = c.names;
  names.push_back(OwnName(c));
  return names;
}

std::string Declaration(const std::string& encoding) {
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n";
}

std::string Repeated(const std::string& line, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// Far more than libxml2 converts in one chunk (64 KiB in, 128 KiB out).
constexpr size_t kLongLines = 6000;

std::string Content(xmlNode* node) {
  xml::CharPtr content(xmlNodeGetContent(node));
  return content ? reinterpret_cast<const char*>(content.get()) : "";
}

std::string SerializedAs(xmlDoc* doc, const std::string& encoding) {
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc, &bytes, &size, encoding.c_str());
  xml::CharPtr owned(bytes);
  return owned ? std::string(reinterpret_cast<const char*>(owned.get()), static_cast<size_t>(size)) : "";
}

class XmlEncodings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterOwnHandlers(); }
};

TEST_F(XmlEncodings, DeclaredCodePagesAreRead) {
  for (const CodePageCase& c : Cases()) {
    for (const std::string& name : AllNames(c)) {
      SCOPED_TRACE(name);
      const xml::DocPtr doc =
          xml::ParseXmlBytes(Declaration(name) + "<t a=\"" + c.bytes + "\">" + c.bytes + "</t>");
      xmlNode* root = xmlDocGetRootElement(doc.get());
      EXPECT_EQ(Content(root), c.utf8);
      xml::CharPtr attribute(xmlGetProp(root, BAD_CAST "a"));
      ASSERT_TRUE(attribute);
      EXPECT_EQ(reinterpret_cast<const char*>(attribute.get()), c.utf8);
    }
  }
}

// The parser converts a long document a chunk at a time, and the writer hands
// on UTF-8 in pieces that may end inside a character.
TEST_F(XmlEncodings, LongDocumentsReadAndWriteBackUnchanged) {
  for (const CodePageCase& c : Cases()) {
    for (const std::string& name : {c.names.front(), OwnName(c)}) {
      SCOPED_TRACE(name);
      const std::string body = "<t>" + Repeated(c.bytes, kLongLines) + "</t>\n";
      const xml::DocPtr doc = xml::ParseXmlBytes(Declaration(name) + body);
      EXPECT_EQ(Content(xmlDocGetRootElement(doc.get())), Repeated(c.utf8, kLongLines));
      EXPECT_EQ(SerializedAs(doc.get(), name), Declaration(name) + body);
    }
  }
}

// Three bytes of UTF-8 for each byte read: more than the room libxml2 makes
// for a chunk.
TEST_F(XmlEncodings, LongRunsOfWideCharacters) {
  std::string euros;
  for (size_t i = 0; i < 100000; ++i) euros += "€";
  for (const std::string name : {"windows-1252", "orbvidt-test-1252"}) {
    SCOPED_TRACE(name);
    const xml::DocPtr doc =
        xml::ParseXmlBytes(Declaration(name) + "<t>" + std::string(100000, '\x80') + "</t>");
    EXPECT_EQ(Content(xmlDocGetRootElement(doc.get())), euros);
  }
}

TEST_F(XmlEncodings, CharactersThePageLacksAreWrittenAsReferences) {
  const xml::DocPtr doc = xml::ParseXmlBytes("<t a=\"ä\">Жä😀</t>");
  for (const std::string name : {"windows-1251", "orbvidt-test-1251"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SerializedAs(doc.get(), name), Declaration(name) + "<t a=\"&#228;\">\xC6&#228;&#128512;</t>\n");
  }
}

}  // namespace
