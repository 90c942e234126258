/*
 * Exercises TStylesheetTransformer end to end against small in-memory resource tables and compares
 * whole results byte for byte. The fixture collects named stylesheets, turns them into a table
 * when a transformer is made, and gathers failure messages apart from result texts. Three outcomes
 * are kept distinct: an empty text without a failure (nothing found or nothing written), an empty
 * text with a failure message (the stylesheet is at fault), and a thrown EXmlError (the input
 * document or COMMON is at fault). Tests that need a COMMON of their own, or none, build their
 * table by hand instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources.h"
#include "standart/stdtypes/Exception.h"
#include "title/ApplyStylesheet.h"
#include "title/xml/XmlDocument.h"

namespace {

constexpr std::string_view kHead =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"xml\" encoding=\"UTF-8\"/>\n";

// A situation stylesheet in the resource form: the "%s" line, then one
// template for the root element `a`.
std::string Mode(std::string_view body) {
  // The "%s" is joined in literally and not formatted here, so a "%" in `body` also reaches the
  // transformer's directive handling: a body with "50%%" yields "50%" in the title.
  return std::string(kHead) + "%s\n<xsl:template match=\"a\">" + std::string(body) +
         "</xsl:template>\n</xsl:stylesheet>\n";
}

// A complete stylesheet without "%s", as the back-office one is.
std::string Whole(std::string_view body) {
  return std::string(kHead) + "<xsl:template match=\"a\">" + std::string(body) +
         "</xsl:template>\n</xsl:stylesheet>\n";
}

// Top-level declarations shared by the situation stylesheets; its own "%" is
// an argument and must never be read as a directive.
constexpr std::string_view kCommon =
    "<xsl:template name=\"Shared\"><Shared rate=\"100%\"/></xsl:template>\n"
    "<xsl:decimal-format name=\"money\" decimal-separator=\".\" grouping-separator=\" \"/>\n";

// Situation is 5, so a template testing for 6 writes nothing; name and sum are the values that the
// expected titles repeat.
constexpr std::string_view kDoc = "<a Situation=\"5\"><Order name=\"T1\" sum=\"12345\"/></a>";
// Lower-case "utf-8" although the stylesheets declare "UTF-8": the line is the transformer's own,
// not the serializer's.
constexpr std::string_view kHeadLine = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// The text of a result; its failure, if any, goes to `failures`.
std::string TextOf(TStylesheetResult result, std::vector<std::string>& failures) {
  // Failures are collected rather than asserted, so a test can compare the text first and then
  // check how many messages there were and what they say.
  if (!result.Failure.empty()) failures.push_back(std::move(result.Failure));
  return std::move(result.Text);
}

// Order matters in a test: resources and testMode_ are set first, then Make() builds the
// transformer, then results pass through Text(). SetUp has already stored a COMMON, so a test adds
// only its own stylesheets.
class ApplyStylesheetTest : public ::testing::Test {
 protected:
  // Resources are looked up in `table` with the module's own lookup rule.
  void Add(std::string name, std::string bytes) { stored_.emplace_back(std::move(name), std::move(bytes)); }

  // The lookup reads table_ at the time of each call, not a copy of it. A resource added after
  // Make() stays unseen until the next Make(), and that call also changes what an earlier
  // transformer of the same test finds.
  TStylesheetTransformer Make() {
    table_.clear();
    for (const auto& [name, bytes] : stored_) table_.push_back({name, bytes});
    return TStylesheetTransformer(testMode_, 1, [this](std::string_view name) {
      // Counts requests and not hits, and only for this exact spelling, which is how the
      // transformer asks for it.
      if (name == "COMMON") ++commonReads_;
      return platform::FindResourceIn(table_, name);
    });
  }

  // For one use per test: a second call would store another MODE_5 beside the first rather than
  // replace it.
  std::string Apply(std::string_view body, std::string_view doc = kDoc) {
    Add("MODE_5", Mode(body));
    return Text(Make().ApplyStylesheet("Mode_5", doc));
  }

  void SetUp() override { Add("COMMON", std::string(kCommon)); }

  // The text of a result; its failure, if any, goes to failures_.
  std::string Text(TStylesheetResult result) { return TextOf(std::move(result), failures_); }

  // Handed over in the constructor, so a change after Make() has no effect on that transformer.
  bool testMode_ = false;
  std::vector<std::string> failures_;
  int commonReads_ = 0;

 private:
  // What the test added, kept for the fixture's lifetime; table_ is rebuilt from it and is what
  // the lookup searches.
  std::vector<std::pair<std::string, std::string>> stored_;
  std::vector<platform::ResourceEntry> table_;
};

TEST_F(ApplyStylesheetTest, TitleHasFixedFirstLineStampLastAndCrLf) {
  // The stamp's "1" is the version passed to the constructor in Make(). The "100%" comes from
  // COMMON and arrives unchanged, which shows that inserted text is not scanned for directives.
  EXPECT_EQ(
      Apply("<Title Situation=\"{@Situation}\" Table=\"{Order/@name}\"><xsl:call-template name=\"Shared\"/>"
            "</Title>"),
      std::string(kHeadLine) +
          "<Title Situation=\"5\" Table=\"T1\" title_dll_version=\"1\"><Shared rate=\"100%\"/></Title>\r\n");
  EXPECT_TRUE(failures_.empty());
}

TEST_F(ApplyStylesheetTest, TestModeLeavesTheStampOut) {
  testMode_ = true;
  EXPECT_EQ(Apply("<Title Table=\"{Order/@name}\"/>"), std::string(kHeadLine) + "<Title Table=\"T1\"/>\r\n");
}

// The stylesheet's own stamp "9" stands first; the result has a single stamp, with value "1",
// after `b`. The attribute is thus replaced and moved, not merely overwritten in place.
TEST_F(ApplyStylesheetTest, StampIsLastEvenWhenTheStylesheetWritesOne) {
  EXPECT_EQ(Apply("<Title title_dll_version=\"9\" b=\"2\"/>"),
            std::string(kHeadLine) + "<Title b=\"2\" title_dll_version=\"1\"/>\r\n");
}

// Declares an encoding, standalone and indent, none of which may show: the first line stays the
// same and U stays on the line of T. It needs its own xsl:output, so the stylesheet is written out
// instead of built by Mode().
TEST_F(ApplyStylesheetTest, FirstLineIsFixedWhateverTheOutputDeclares) {
  Add("MODE_5",
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
      "<xsl:output method=\"xml\" encoding=\"ISO-8859-1\" standalone=\"yes\" indent=\"yes\"/>\n%s\n"
      "<xsl:template match=\"a\"><T><U/></T></xsl:template></xsl:stylesheet>");
  EXPECT_EQ(Text(Make().ApplyStylesheet("Mode_5", kDoc)),
            std::string(kHeadLine) + "<T title_dll_version=\"1\"><U/></T>\r\n");
}

// The last break is the telling one: CR LF from the stylesheet comes out as "&#13;" followed by CR
// LF, because only its LF counts as a break.
TEST_F(ApplyStylesheetTest, EveryLineBreakBecomesCrLf) {
  // LF written by the stylesheet splits the line; CR in text is written as a
  // character reference by the serializer and so is no line break.
  EXPECT_EQ(Apply("<T><xsl:text>l1&#10;l2&#13;l3&#13;&#10;l4</xsl:text></T>"),
            std::string(kHeadLine) + "<T title_dll_version=\"1\">l1\r\nl2&#13;l3&#13;\r\nl4</T>\r\n");
}

// Each top-level node gets a line of its own, the comment included, but only the two elements are
// stamped; the nested `c` is not.
TEST_F(ApplyStylesheetTest, TwoTopLevelElementsAreKeptInOrderEachStamped) {
  EXPECT_EQ(Apply("<First x=\"1\"/><xsl:comment>between</xsl:comment><Second y=\"2\"><c/></Second>"),
            std::string(kHeadLine) +
                "<First x=\"1\" title_dll_version=\"1\"/>\r\n<!--between-->\r\n"
                "<Second y=\"2\" title_dll_version=\"1\"><c/></Second>\r\n");
}

TEST_F(ApplyStylesheetTest, NonAsciiSurvivesAsCharacters) {
  // The input declares another encoding: text the module holds is read as
  // characters whatever its declaration says; a byte-order mark is skipped.
  const std::string doc =
      "\uFEFF<?xml version=\"1.0\" encoding=\"windows-1251\"?><a><Order name=\"\u0431\u043e\u0440\u0449 "
      "\u20ac\"/></a>";
  EXPECT_EQ(
      Apply("<T n=\"{Order/@name}\"/>", doc),
      std::string(kHeadLine) + "<T n=\"\u0431\u043e\u0440\u0449 \u20ac\" title_dll_version=\"1\"/>\r\n");
}

// This stylesheet has no XML declaration, so XML's default of UTF-8 applies to its bytes, unlike
// COMMON, which is read in the system's code page.
TEST_F(ApplyStylesheetTest, Utf8CommentInTheStylesheetIsRead) {
  Add("MODE_5", std::string(kHead) +
                    "<!-- \xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80 -->\n%s\n"
                    "<xsl:template match=\"a\"><T/></xsl:template></xsl:stylesheet>");
  EXPECT_EQ(Text(Make().ApplyStylesheet("Mode_5", kDoc)),
            std::string(kHeadLine) + "<T title_dll_version=\"1\"/>\r\n");
  EXPECT_TRUE(failures_.empty());
}

// One name is stored in lower case and one in upper case, so both the stored and the requested
// name must be folded. The second loop holds near misses, such as a trailing blank or a bare
// prefix: they find nothing, and that is not a failure.
TEST_F(ApplyStylesheetTest, LookupIgnoresAsciiCase) {
  Add("mode_5", Whole("<Lower/>"));
  Add("ZAV_BK", Whole("<Zav/>"));
  TStylesheetTransformer t = Make();
  for (std::string_view name : {"MODE_5", "Mode_5", "mode_5", "zav_bk", "Zav_Bk"}) {
    EXPECT_FALSE(Text(t.ApplyStylesheet(name, kDoc)).empty()) << name;
  }
  for (std::string_view name : {"Mode_18", "Mode_", "MODE_5 ", "Mode_-5", ""}) {
    EXPECT_TRUE(Text(t.ApplyStylesheet(name, kDoc)).empty()) << name;
  }
  EXPECT_TRUE(failures_.empty());
}

// One row of the table below. Rows that expect a message also expect an empty text, so a failed
// transformation never hands out a partial title.
struct FailureCase {
  const char* name;
  std::string stylesheet;
  std::string expected;  // empty: no result
  const char* logged;    // nullptr: nothing logged; else a part of the level-0 line
};

// Makes GoogleTest show the row's name in its output instead of the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ApplyStylesheetFailures : public ApplyStylesheetTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ApplyStylesheetFailures, GiveTheDocumentedResultAndLog) {
  const FailureCase& c = GetParam();
  Add("MODE_5", c.stylesheet);
  EXPECT_EQ(Text(Make().ApplyStylesheet("Mode_5", kDoc)), c.expected);
  if (c.logged == nullptr) {
    EXPECT_TRUE(failures_.empty());
  } else {
    // ASSERT rather than EXPECT, because the next line indexes the first message and must not run
    // on an empty list.
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_NE(failures_[0].find(c.logged), std::string::npos) << failures_[0];
  }
}

// Rows with nullptr are ordinary outcomes: a gate that writes nothing, or only blanks, gives ""
// quietly, while a lone comment or loose text counts as a failure. Mode() already holds one "%s",
// so the row that adds another has two and is refused; "&#37;d" is refused just like "%d". In
// CompletedNotWellFormed the "%s" sits inside an attribute value, so inserting COMMON puts a "<"
// there and the parser rejects the completed text.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplyStylesheetFailures,
    ::testing::Values(
        FailureCase{"DoubledPercentGivesOne", Mode("<T p=\"50%%\"/>"),
                    std::string(kHeadLine) + "<T p=\"50%\" title_dll_version=\"1\"/>\r\n", nullptr},
        FailureCase{"WithoutPercentUsedUnchanged", Whole("<Zav s=\"{Order/@sum}\"/>"),
                    std::string(kHeadLine) + "<Zav s=\"12345\" title_dll_version=\"1\"/>\r\n", nullptr},
        FailureCase{"GateRefusesNoOutput", Mode("<xsl:if test=\"@Situation='6'\"><T/></xsl:if>"), "",
                    nullptr},
        FailureCase{"BlankOutputOnly", Mode("<xsl:text>  &#10; </xsl:text>"), "", nullptr},
        FailureCase{"OtherDirective", Mode("<T p=\"%d\"/>"), "", "%"},
        FailureCase{"SecondPercentS", Mode("<T p=\"%s\"/>"), "", "%"},
        FailureCase{"PercentAsCharacterReference", Mode("<T p=\"&#37;d\"/>"), "", "%"},
        FailureCase{"NotWellFormed", Mode("<T>"), "", "mismatch"},
        FailureCase{
            "CompletedNotWellFormed",
            std::string(kHead) + "<xsl:template match=\"a\"><T a=\"%s\"/></xsl:template></xsl:stylesheet>",
            "", "Unescaped"},
        FailureCase{"DoesNotCompile", Mode("<xsl:value-of select=\"((\"/>"), "", "compile"},
        FailureCase{"TransformationTerminates",
                    Mode("<T/><xsl:message terminate=\"yes\">gate broken</xsl:message>"), "", "gate broken"},
        FailureCase{"UnknownFunction", Mode("<T v=\"{nosuch(1)}\"/>"), "", "nosuch"},
        FailureCase{"EndlessRecursionStopsAtTheDepthLimit",
                    std::string(kHead) +
                        "%s\n<xsl:template match=\"a\"><T><xsl:call-template name=\"r\"/></T>"
                        "</xsl:template><xsl:template name=\"r\"><xsl:call-template name=\"r\"/>"
                        "</xsl:template></xsl:stylesheet>",
                    "", "recursion"},
        FailureCase{"CommentOnly", Mode("<xsl:comment>c</xsl:comment>"), "", "no element"},
        FailureCase{"TextOutsideElement", Mode("<xsl:text>loose</xsl:text>"), "", "outside"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The document here would throw if it were parsed, so a quiet "" proves that the stylesheet lookup
// comes first and that a miss ends the work before COMMON is asked for.
TEST_F(ApplyStylesheetTest, MissingStylesheetNeitherParsesNorLoadsCommon) {
  TStylesheetTransformer t = Make();
  EXPECT_EQ(Text(t.ApplyStylesheet("Mode_18", "<not well-formed")), "");
  EXPECT_FALSE(t.CommonLoaded());
  EXPECT_EQ(commonReads_, 0);
  EXPECT_TRUE(failures_.empty());
}

// The second call spells the name differently and still needs no new read: COMMON is kept by the
// transformer, not per stylesheet name.
TEST_F(ApplyStylesheetTest, CommonIsReadOnceByTheFirstFoundStylesheet) {
  Add("MODE_5", Mode("<T/>"));
  TStylesheetTransformer t = Make();
  EXPECT_FALSE(Text(t.ApplyStylesheet("Mode_5", kDoc)).empty());
  EXPECT_TRUE(t.CommonLoaded());
  EXPECT_FALSE(Text(t.ApplyStylesheet("MODE_5", kDoc)).empty());
  EXPECT_EQ(commonReads_, 1);
}

TEST(ApplyStylesheetCommon, MissingIsThrownEmptyIsReadAgain) {
  std::vector<std::string> failures;
  const std::string mode = Mode("<T/>");
  std::vector<platform::ResourceEntry> table{{"MODE_5", mode}};
  TStylesheetTransformer without(
      false, 1, [&](std::string_view name) { return platform::FindResourceIn(table, name); });
  // A missing COMMON leaves by exception and not through Failure, unlike a fault in the stylesheet
  // itself.
  EXPECT_THROW(TextOf(without.ApplyStylesheet("Mode_5", kDoc), failures), EXmlError);

  // An entry that exists but is empty is accepted: "%s" is replaced by nothing and the title is
  // still made.
  table.push_back({"COMMON", ""});
  int reads = 0;
  TStylesheetTransformer empty(false, 1, [&](std::string_view name) {
    reads += name == "COMMON";
    return platform::FindResourceIn(table, name);
  });
  EXPECT_EQ(TextOf(empty.ApplyStylesheet("Mode_5", kDoc), failures),
            std::string(kHeadLine) + "<T title_dll_version=\"1\"/>\r\n");
  // Empty text does not count as loaded, so the next call asks again; two calls therefore make two
  // reads, against one for a COMMON with content.
  EXPECT_FALSE(empty.CommonLoaded());
  TextOf(empty.ApplyStylesheet("Mode_5", kDoc), failures);
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(failures.empty());
}

// A document the caller has parsed already is the one transformed, and it
// is only read: a stylesheet that strips whitespace works on a copy, and
// every later transformation reads the document as it was.
TEST_F(ApplyStylesheetTest, ParsedDocumentIsOnlyRead) {
  testMode_ = true;
  Add("MODE_5", Mode("<T n=\"{Order/@name}\" c=\"{count(node())}\"/>"));
  Add("MODE_6",
      std::string(kHead) +
          "<xsl:strip-space elements=\"*\"/>%s\n<xsl:template match=\"a\"><T c=\"{count(node())}\"/>"
          "</xsl:template></xsl:stylesheet>");
  TStylesheetTransformer t = Make();
  // Read without the module's settings, so the blanks stay.
  constexpr std::string_view kBlanks = "<a>\n <Order name=\"parsed\"/>\n</a>";
  // The smart pointer keeps ownership; the transformer is given a reference, so the same document
  // can serve all the calls below.
  const xml::DocPtr parsed(xmlReadMemory(kBlanks.data(), int(kBlanks.size()), nullptr, nullptr, 0));
  ASSERT_NE(parsed, nullptr);
  const std::string before = xml::SerializeXml(parsed.get());
  EXPECT_EQ(Text(t.ApplyStylesheet("Mode_18", *parsed)), "");
  // The count of 3 is the blank text before Order, Order itself and the blank text after it.
  EXPECT_EQ(Text(t.ApplyStylesheet("Mode_5", *parsed)),
            std::string(kHeadLine) + "<T n=\"parsed\" c=\"3\"/>\r\n");
  // With whitespace stripped only Order is left, hence 1. The Mode_5 call that follows must count
  // 3 again, which it would not if the stripping had touched the caller's document.
  EXPECT_EQ(Text(t.ApplyStylesheet("Mode_6", *parsed)), std::string(kHeadLine) + "<T c=\"1\"/>\r\n");
  EXPECT_EQ(Text(t.ApplyStylesheet("Mode_5", *parsed)),
            std::string(kHeadLine) + "<T n=\"parsed\" c=\"3\"/>\r\n");
  EXPECT_EQ(xml::SerializeXml(parsed.get()), before);
  EXPECT_TRUE(failures_.empty());
}

// COMMON is stored in the system's code page, a stylesheet in whatever
// encoding it declares: both reach the title as the same characters.
TEST(ApplyStylesheetCommon, NonAsciiInCommonAndStylesheetArrivesAsCharacters) {
  std::vector<std::string> failures;
  // Byte E9 must arrive as e-acute and byte 80 as the euro sign, so the expected text holds only
  // under a system code page that maps them so, as Windows-1252 does. ISO-8859-1, declared by the
  // stylesheet below, has a control character at 80, so mixing up the two encodings would show.
  const std::string common = "<xsl:template name=\"Shared\"><S c=\"caf\xE9 \x80 100%\"/></xsl:template>\n";
  const std::string mode =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
      "<xsl:output method=\"xml\" encoding=\"UTF-8\"/>\n%s\n"
      "<xsl:template match=\"a\"><T m=\"\xE9\xFC\"><xsl:call-template name=\"Shared\"/></T></xsl:template>"
      "</xsl:stylesheet>";
  std::vector<platform::ResourceEntry> table{{"COMMON", common}, {"MODE_5", mode}};
  TStylesheetTransformer t(true, 1,
                           [&](std::string_view name) { return platform::FindResourceIn(table, name); });
  // The second round uses the COMMON kept from the first, so a text converted twice or kept
  // unconverted would differ here.
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(TextOf(t.ApplyStylesheet("Mode_5", kDoc), failures),
              std::string(kHeadLine) + "<T m=\"\u00e9\u00fc\"><S c=\"caf\u00e9 \u20ac 100%\"/></T>\r\n");
  }
  EXPECT_TRUE(failures.empty());
}

// The counterpart of the missing-stylesheet test: once a stylesheet is found the document is
// parsed, and a fault in it is thrown instead of being reported in Failure.
TEST_F(ApplyStylesheetTest, InputNotWellFormedIsThrownToTheCaller) {
  Add("MODE_5", Mode("<T/>"));
  TStylesheetTransformer t = Make();
  EXPECT_THROW(Text(t.ApplyStylesheet("Mode_5", "<a><b></a>")), EXmlError);
  EXPECT_TRUE(failures_.empty());
}

// The transformation may read no file: neither a stylesheet include nor
// document() reaches the file system.
TEST_F(ApplyStylesheetTest, FilesAreNeverRead) {
  // The file really exists and is readable; otherwise a plain "not found" could pass for a
  // refusal.
  const std::filesystem::path secret = std::filesystem::temp_directory_path() / "orbvidt_apply_secret.xml";
  // The temporary stream closes at the end of this statement, so the content is on disk before any
  // stylesheet runs.
  std::ofstream(secret) << "<s>SECRET-CONTENT</s>";
  // "file:///tmp/x" or "file:///C:/Users/x": a drive letter takes a slash of its own.
  const std::string path = secret.generic_string();
  const std::string url = "file://" + std::string(path.starts_with('/') ? "" : "/") + path;
  Add("MODE_5", Mode("<T><xsl:copy-of select=\"document('" + url + "')\"/></T>"));
  Add("MODE_6", std::string(kHead) + "<xsl:include href=\"" + url +
                    "\"/>%s\n<xsl:template match=\"a\"><T/>"
                    "</xsl:template></xsl:stylesheet>");
  TStylesheetTransformer t = Make();
  // document() is refused while the transformation runs and the include already at compile time,
  // so the two messages differ; they are collected in call order, which the indexes below rely on.
  EXPECT_EQ(Text(t.ApplyStylesheet("Mode_5", kDoc)), "");
  EXPECT_EQ(Text(t.ApplyStylesheet("Mode_6", kDoc)), "");
  ASSERT_EQ(failures_.size(), 2u);
  EXPECT_TRUE(failures_[0].starts_with("the transformation failed")) << failures_[0];
  EXPECT_TRUE(failures_[1].starts_with("the stylesheet does not compile")) << failures_[1];
  EXPECT_NE(failures_[1].find("external resource refused"), std::string::npos) << failures_[1];
  for (const std::string& failure : failures_) EXPECT_EQ(failure.find("SECRET"), std::string::npos);
  // The third way to a file is an external entity in the input document. As a fault of the input
  // it is thrown, so it adds nothing to failures_.
  EXPECT_THROW(
      Text(t.ApplyStylesheet("Mode_5", "<!DOCTYPE a [<!ENTITY x SYSTEM \"" + url + "\">]><a>&x;</a>")),
      EXmlError);
  std::filesystem::remove(secret);
}

}  // namespace
