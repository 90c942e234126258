// The build-time check of the stylesheet resources: the tool that embeds them
// refuses, and writes nothing for, a resource the module could not use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Only a fragment, put in place of "%s" in a mode stylesheet. As inserted text it keeps its single
// "%", whereas a literal "%" in the stylesheet itself must be doubled.
constexpr const char* kCommon = "<xsl:template name=\"Shared\"><S p=\"100%\"/></xsl:template>\n";
constexpr const char* kHead =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"xml\" encoding=\"UTF-8\"/>\n";

// Builds a stylesheet whose "%s" stands between top-level elements, where the shared template is
// allowed.
std::string Mode(const std::string& body) {
  return std::string(kHead) + "%s\n<xsl:template match=\"a\">" + body +
         "</xsl:template>\n</xsl:stylesheet>\n";
}

struct ToolCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // file name, bytes
  bool accepted;
};

class ResourceTool : public ::testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    // The case name keeps the folders of different cases apart; leftovers of an interrupted run
    // are removed first.
    dir_ = fs::temp_directory_path() / ("orbvidt_embed_" + std::string(GetParam().name));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Found by GoogleTest through the argument's namespace, so a failure shows the case name and not
// the raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

TEST_P(ResourceTool, AcceptsOnlyUsableResources) {
  const char* binary = std::getenv("ORBVIDT_BINARY_DIR");
  ASSERT_NE(binary, nullptr);
  const fs::path tool = fs::path(binary) / "stylesheets" / "orbvidt_embed_resources";
  const fs::path out = dir_ / "table.cpp";
  // The quotes keep each path one shell argument, also for "MODE 5.xsl" with its space.
  std::string command = "'" + tool.string() + "' '" + out.string() + "'";
  for (const auto& [name, bytes] : GetParam().files) {
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // tool runs.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    command += " '" + (dir_ / name).string() + "'";
  }
  command += " 2>/dev/null";
  const int rc = std::system(command.c_str());
  EXPECT_EQ(rc == 0, GetParam().accepted);
  // An exit code alone is not enough: a refused set must not leave a table behind either.
  EXPECT_EQ(fs::exists(out), GetParam().accepted);
  if (GetParam().accepted) {
    std::ifstream in(out);
    const std::string table{std::istreambuf_iterator<char>(in), {}};
    for (const auto& [name, bytes] : GetParam().files) {
      // The table names a resource by its file name without the extension, so MODE_5.xsl is looked
      // for as MODE_5.
      EXPECT_NE(table.find("{\"" + fs::path(name).stem().string() + "\""), std::string::npos) << name;
    }
  }
}

// Case names become part of the test names, so they must be unique and without spaces. In
// NotWellFormedOnceCompleted the "%s" stands inside an attribute: the file parses as it is, but
// not once markup containing "<" takes that place.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourceTool,
    ::testing::Values(
        ToolCase{"Usable",
                 {{"COMMON.xsl", kCommon},
                  {"MODE_5.xsl", Mode("<T p=\"50%%\"><xsl:call-template name=\"Shared\"/></T>")},
                  {"ZAV_BK.xsl", std::string(kHead) + "<xsl:template match=\"a\"><Z q=\"&quot;\\\"/>"
                                                      "</xsl:template></xsl:stylesheet>\n"}},
                 true},
        ToolCase{"NoResources", {}, true},
        ToolCase{"NotWellFormed", {{"COMMON.xsl", kCommon}, {"MODE_5.xsl", Mode("<T>")}}, false},
        ToolCase{"CommonNotWellFormedAsDeclarations", {{"COMMON.xsl", "<xsl:template name=\"x\">"}}, false},
        ToolCase{"OtherDirective", {{"COMMON.xsl", kCommon}, {"MODE_5.xsl", Mode("<T p=\"%d\"/>")}}, false},
        ToolCase{"SecondPercentS", {{"COMMON.xsl", kCommon}, {"MODE_5.xsl", Mode("<T p=\"%s\"/>")}}, false},
        ToolCase{"NotWellFormedOnceCompleted",
                 {{"COMMON.xsl", kCommon},
                  {"MODE_5.xsl", std::string(kHead) + "<xsl:template match=\"a\"><T p=\"%s\"/></xsl:template>"
                                                      "</xsl:stylesheet>"}},
                 false},
        ToolCase{"NameNotPlain", {{"MODE 5.xsl", Mode("<T/>")}}, false},
        ToolCase{
            "NamesDifferingInCaseOnly", {{"MODE_5.xsl", Mode("<T/>")}, {"mode_5.xsl", Mode("<U/>")}}, false}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
