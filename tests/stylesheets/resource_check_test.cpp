// The build-time check of the stylesheet resources: the module embeds only
// resources it can use, and the embedding names each of them.
#include "stylesheets/tools/resource_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The cases below build small stylesheets from this block and kHead, run them through the resource
// check and, for accepted lists, look into the generated table and script as well. The shared
// block may hold a single percent sign, as in 100% here, while the accepted mode file writes its
// own as 50%%.
constexpr const char* kCommon = "<xsl:template name=\"Shared\"><S p=\"100%\"/></xsl:template>\n";
// Leaves xsl:stylesheet open, so whatever is appended must bring the closing tag for the result to
// be well-formed.
constexpr const char* kHead =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"xml\" encoding=\"UTF-8\"/>\n";

// Joins by plain concatenation, so percent directives in the body reach the checker unexpanded.
// The %s line added here is the one directive allowed: a body with another %s or with %d gives a
// refused case.
std::string Mode(const std::string& body) {
  return std::string(kHead) + "%s\n<xsl:template match=\"a\">" + body +
         "</xsl:template>\n</xsl:stylesheet>\n";
}

struct CheckCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // file name, bytes
  const char* refused;  // the file the one fault names, or null when accepted
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ResourceCheck : public ::testing::TestWithParam<CheckCase> {};

// A refused list must yield exactly one fault, so one bad file may not draw complaints about its
// neighbours. The last two cases of the table hold no COMMON.xsl and still expect a single fault,
// so its absence must not be reported.
TEST_P(ResourceCheck, AcceptsOnlyUsableResources) {
  std::vector<resources::Resource> list;
  for (const auto& [name, bytes] : GetParam().files)
    list.push_back(resources::NamedAfterFile("src/" + name, bytes));
  const std::vector<std::string> faults = resources::CheckResources(list);
  if (GetParam().refused != nullptr) {
    EXPECT_THAT(faults, ElementsAre(StartsWith("src/" + std::string(GetParam().refused) + ": ")));
    return;
  }
  EXPECT_THAT(faults, ElementsAre());
  const std::string table = resources::TableSource(list);
  const std::string script = resources::ResourceScript(list);
  for (const resources::Resource& r : list) {
    EXPECT_THAT(table, HasSubstr("{\"" + r.name + "\", std::string_view(")) << r.path;
    // The leading newline ties the entry to the start of a line, so some text has to precede even
    // the first entry.
    EXPECT_THAT(script, HasSubstr("\n" + r.name + " RCDATA \"" + r.path + "\"\n")) << r.path;
  }
}

// In NotWellFormedOnceCompleted the %s stands inside an attribute value. The file parses as it is,
// but the shared block brings a "<" into the value, which XML forbids.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourceCheck,
    ::testing::Values(
        CheckCase{"Usable",
                  {{"COMMON.xsl", kCommon},
                   {"MODE_5.xsl", Mode("<T p=\"50%%\"><xsl:call-template name=\"Shared\"/></T>")},
                   {"ZAV_BK.xsl", std::string(kHead) + "<xsl:template match=\"a\"><Z q=\"&quot;\\\"/>"
                                                       "</xsl:template></xsl:stylesheet>\n"}},
                  nullptr},
        CheckCase{"NoResources", {}, nullptr},
        CheckCase{"NotWellFormed", {{"COMMON.xsl", kCommon}, {"MODE_5.xsl", Mode("<T>")}}, "MODE_5.xsl"},
        CheckCase{
            "CommonNotWellFormedAsDeclarations", {{"COMMON.xsl", "<xsl:template name=\"x\">"}}, "COMMON.xsl"},
        CheckCase{
            "OtherDirective", {{"COMMON.xsl", kCommon}, {"MODE_5.xsl", Mode("<T p=\"%d\"/>")}}, "MODE_5.xsl"},
        CheckCase{
            "SecondPercentS", {{"COMMON.xsl", kCommon}, {"MODE_5.xsl", Mode("<T p=\"%s\"/>")}}, "MODE_5.xsl"},
        CheckCase{
            "NotWellFormedOnceCompleted",
            {{"COMMON.xsl", kCommon},
             {"MODE_5.xsl", std::string(kHead) + "<xsl:template match=\"a\"><T p=\"%s\"/></xsl:template>"
                                                 "</xsl:stylesheet>"}},
            "MODE_5.xsl"},
        CheckCase{"NameNotPlain", {{"MODE 5.xsl", Mode("<T/>")}}, "MODE 5.xsl"},
        CheckCase{"NamesDifferingInCaseOnly",
                  {{"MODE_5.xsl", Mode("<T/>")}, {"mode_5.xsl", Mode("<U/>")}},
                  "mode_5.xsl"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
