/*
 * Checks what the host program makes of its input files and of the titles sent back to it. The
 * fixture gives each test a folder of its own, into which Write puts the documents that
 * ReadDeliveries then takes by file or by folder. The title test needs no files: it parses a
 * literal query and checks the readable forms of its two parts.
 */
#include "host/cli/Deliveries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/cli/TitlePrinter.h"
#include "support/xml_select.h"

namespace {

namespace fs = std::filesystem;

class DeliveriesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tq3host_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps the "\r\n" of the documents as written. The temporary stream closes at the
  // end of its statement, so the file is complete before its path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

TEST_F(DeliveriesTest, BareDocumentsAreWrappedAndClassified) {
  // Situations count by their numeric value: "017" and "02" expect no command just as 17 and 2 do,
  // while "05" does. A missing attribute expects one; text that is not XML is still wrapped but
  // expects none.
  struct Case {
    const char* document;
    bool expectsCommand;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\r\n<a Situation=\"5\"><![CDATA[x]]> &amp; y</a>", true},
      {"<a Situation=\"17\"/>", false},
      {"<a Situation=\"2\"/>", false},
      {"<a Situation=\"017\"/>", false},
      {"<a Situation=\"02\"/>", false},
      {"<a Situation=\"05\"/>", true},
      {"<a/>", true},
      {"not xml at all", false},
  };
  for (const auto& c : cases) {
    const auto d = tq3host::ReadDeliveries({Write("doc.xml", c.document)});
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(test_support::XmlValue(d[0].text, "/TQ3CMD/@CMD"), "XmlTransport") << c.document;
    EXPECT_EQ(d[0].expectsCommand, c.expectsCommand) << c.document;
  }
}

TEST_F(DeliveriesTest, FolderGivesItsXmlFilesInNameOrder) {
  // Written in reverse, so that the order of creation cannot pass for the order of names.
  Write("b.xml", "<a Situation=\"1\"/>");
  Write("a.xml", "<a Situation=\"3\"/>");
  Write("notes.txt", "ignored");
  const auto d = tq3host::ReadDeliveries({dir_.string()});
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].situation, "3");
  EXPECT_EQ(d[1].situation, "1");
}

TEST(TitlePrinter, ReadsBothTitlesOfACommand) {
  const std::string query =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><TQ3Query><TQ3CMD CMD=\"XmlTransport\">"
      "<ORBVIDEO_SEND_TITLE><![CDATA[<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Start "
      "Situation=\"1\"/>\r\n]]>"
      "</ORBVIDEO_SEND_TITLE><ORBVIDEO_ZAV_TITLE><![CDATA[]]></ORBVIDEO_ZAV_TITLE></TQ3CMD></TQ3Query>";
  const auto command = tq3host::ParseTitleQuery(query);
  // The XML declaration is dropped and "\r\n" becomes "\n".
  EXPECT_EQ(tq3host::ReadableTitle(command.title), "<Start Situation=\"1\"/>\n");
  EXPECT_EQ(tq3host::RecordSummary(command.record), "(no record)");
  EXPECT_THROW(tq3host::ParseTitleQuery("<TQ3Query/>"), std::runtime_error);
}

}  // namespace
