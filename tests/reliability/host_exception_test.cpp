// A host that raises inside the module's calls, as a real cash server does
// when the video system behind its query is unreachable or its own code
// fails: in each host call of a delivery and in each way the host raises,
// the process survives, the document is reported once with 101 (or, where
// nothing can pass the failure on, a level-0 line) and the service goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "frame/HostSlots.h"
#include "frame/TQ3Contract.h"
#include "host/lib/ModuleStart.h"
#include "reliability/failing_query.h"
#include "reliability/host_faults.h"
#include "support/host_failures.h"
#include "tests/platform/host_floating_point.h"

namespace reliability {
namespace {

using test_support::FailureOfHostCode;
using test_support::HostFailureMessage;
using Table = host::SubstituteHost::Table;

const std::u16string kBroken = u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>";

// The failing query ends that document: it is reported with 101 and does not
// become the previous document; the next one is sent.
TEST_P(HostFaults, AFailingQueryIsReportedAndTheNextDocumentIsSent) {
  FailTheFirstQuery(host_);
  Start(TestMode(), /*logLevel=*/2);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"second")), 0);
  EXPECT_EQ(SentOrders(2), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Reports(), (std::vector<Report>{{101, FailureOfHostCode("host query channel down")}}));
  EXPECT_FALSE(Contains(LogText(), "<PrevXML>")) << "the failed document is nobody's previous one";
}

// The library's raise ends in the module's own handler: logged, never seen by
// the host, and the service goes on.
TEST_P(HostFaults, AnErrorLibraryThatRaisesStopsNothing) {
  faults32_set_raise(1);
  faults32_set_error_text("raised by the library");
  FailTheFirstQuery(host_);
  Start(TestMode(), /*logLevel=*/0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(Delivery(kBroken)), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"third")), 0);
  EXPECT_EQ(SentOrders(2), (std::vector<std::string>{"first", "third"}));
  ASSERT_EQ(Reports().size(), 2u);
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, "Error report 101 ended with: ORBERR(101):raised by the library")) << log;
  EXPECT_TRUE(Contains(log, "Error report 2433 ended with: ORBERR(2433):raised by the library")) << log;
}

// How the error library answers the two reports of a session, and the line
// each report leaves at level 0.
struct LibraryAnswer {
  const char* name;
  bool raise;  // sets the raise flag
  bool fail;   // its own code fails inside the report
};

// The library is foreign code as the host is: whether it only asks for a
// raise or fails in its own code, the report ends in one level-0 line, the
// document ends as a failed report leaves it, and everything else the
// session does is what it does with a library that answers plainly.
TEST_P(HostFaults, AFailingErrorLibraryChangesNothingButItsReportsLine) {
  const LibraryAnswer kAnswers[] = {
      {"plain", false, false},
      {"raise flag", true, false},
      {"failing", false, true},
  };
  std::vector<std::string> plainCommands;
  for (const LibraryAnswer& answer : kAnswers) {
    SCOPED_TRACE(answer.name);
    faults32_reset();
    faults32_set_raise(answer.raise);
    faults32_set_error_text("raised by the library");
    faults32_set_fail(answer.fail);
    FailTheFirstQuery(host_);
    const size_t before = host_.QueryCount();
    Start(TestMode(), /*logLevel=*/0);
    {
      const test_platform::HostFloatingPointState fpu;
      EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
      fpu.ExpectUnchanged("the delivery whose query fails");
      EXPECT_EQ(Deliver(Delivery(kBroken)), 0);
      fpu.ExpectUnchanged("the delivery that is no XML");
      EXPECT_EQ(Deliver(NewOrderNamed(u"third")), 0);
      fpu.ExpectUnchanged("the delivery after them");
    }
    // Nothing of the failed reports is still held.
    DeliverFromAnotherThread(u"fourth");
    std::vector<std::string> commands = Commands(before + 3);
    commands.erase(commands.begin(), commands.begin() + static_cast<ptrdiff_t>(before));
    Stop();
    const std::string log = LogText();
    std::vector<int32_t> codes;
    for (const Report& report : Reports()) codes.push_back(report.code);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int32_t>{101, 2433})) << "each report reached the library once";
    for (const int32_t code : {101, 2433}) {
      const std::string line = "Error report " + std::to_string(code) + " ended with: ";
      const std::string expected = answer.fail ? FailureOfHostCode("error library failed")
                                   : answer.raise
                                       ? "ORBERR(" + std::to_string(code) + "):raised by the library"
                                       : "";
      EXPECT_EQ(Occurrences(log, line), expected.empty() ? 0u : 1u) << log;
      if (!expected.empty()) {
        EXPECT_TRUE(Contains(log, line + expected + "\r\n")) << log;
      }
    }
    if (plainCommands.empty()) {
      plainCommands = commands;
    } else {
      EXPECT_EQ(commands, plainCommands) << "the commands of a session with a plain library";
    }
    // A fresh load for the next answer.
    ServiceFixture::TearDown();
    ServiceFixture::SetUp();
  }
}

// A host call of the sender's query, and what its failure does.
struct HostCallSite {
  const char* name;
  Table table;
  int slot;
  // Empty: the document fails (one 101). Otherwise the call runs where
  // nothing can pass a failure on: the line it leaves, and the document is
  // sent all the same.
  const char* dropped;
  // The host had the failed document's command before it raised.
  bool received;
  // References or host strings the failed call leaves with the host.
  int leftServicesRefs;
  int leftQueryRefs;
  size_t leftStrings;
};

const HostCallSite kSites[] = {
    {"Query", Table::Query, hostslots::kXmlQuery, "", false, 0, 0, 0},
    {"QueryInterface", Table::Services, 0, "", false, 0, 0, 0},
    {"AddRef", Table::Services, 1, "", false, 0, 0, 0},
    {"AnswerLength", Table::Services, hostslots::kHostStringLength, "", true, 0, 0, 0},
    {"FreeAnswer", Table::Services, hostslots::kSetHostStringLength,
     "Freeing the answer string failed: ", true, 0, 0, 1},
    {"ReleaseQuery", Table::Query, 2, "Releasing a host interface failed: ", true, 0, 1, 0},
    {"ReleaseServices", Table::Services, 2, "Releasing a host interface failed: ", true, 1, 0, 0},
};

void PrintTo(const HostCallSite& site, std::ostream* os) { *os << site.name; }

using RaiseCase = std::tuple<bool, HostCallSite, platform::HostRaise>;

class HostRaisesInACall : public ServiceFixture, public ::testing::WithParamInterface<RaiseCase> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    faults32_reset();
  }
};

INSTANTIATE_TEST_SUITE_P(Calls, HostRaisesInACall,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kSites),
                                            test_support::HostRaiseValues()),
                         [](const ::testing::TestParamInfo<RaiseCase>& info) {
                           return std::string(std::get<0>(info.param) ? "TestMode_" : "SenderThread_") +
                                  std::get<1>(info.param).name + "_" + std::get<2>(info.param).name;
                         });

TEST_P(HostRaisesInACall, TheDocumentEndsAndTheServiceGoesOn) {
  const auto& [testMode, site, how] = GetParam();
  // Every query is answered, so the answer string is read and freed.
  host_.SetQueryHandler([](const std::string&) { return std::string("<Answer/>"); });
  Start(testMode, /*logLevel=*/256);
  host_.RaiseIn(site.table, site.slot, how, "host failed");
  {
    const test_platform::HostFloatingPointState fpu;
    EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
    fpu.ExpectUnchanged("the delivery that raised");
    EXPECT_EQ(Deliver(NewOrderNamed(u"second")), 0);
    fpu.ExpectUnchanged("the deliveries after it");
  }
  // Another host thread's delivery returns and is sent: nothing of the
  // failed one is still held.
  DeliverFromAnotherThread(u"third");
  const bool fails = *site.dropped == '\0';
  const std::vector<std::string> sent = SentOrders(site.received ? 3 : 2);
  const std::string log = LogText();
  EXPECT_EQ(host_.RaisedCount(), 1);
  const std::vector<std::string> expected = site.received
                                                ? std::vector<std::string>{"first", "second", "third"}
                                                : std::vector<std::string>{"second", "third"};
  EXPECT_EQ(sent, expected);
  if (fails) {
    EXPECT_EQ(Reports(), (std::vector<Report>{{101, HostFailureMessage(how, "host failed")}}));
    EXPECT_TRUE(Contains(log, " Error 101: " + HostFailureMessage(how, "host failed") + "\r\n")) << log;
    EXPECT_EQ(Occurrences(log, "<PrevXML>"), 1u) << "only the third document has a previous one";
  } else {
    EXPECT_EQ(Reports(), std::vector<Report>{});
    EXPECT_TRUE(Contains(log, site.dropped + HostFailureMessage(how, "host failed") + "\r\n")) << log;
  }
  {
    // Release and DONEDLL end the sender and the log in the host's state too.
    const test_platform::HostFloatingPointState fpu;
    TearDown();
    fpu.ExpectUnchanged("Release and DONEDLL");
  }
  EXPECT_EQ(host_.ServicesRefs(), site.leftServicesRefs);
  EXPECT_EQ(host_.QueryInterfaceRefs(), site.leftQueryRefs);
  EXPECT_EQ(host_.LiveHostStrings(), site.leftStrings);
}

// A host call made while GetTQ3ServerInterface makes the object, and the
// result its failure gives.
struct StartCall {
  const char* name;
  int slot;
  int skip;  // calls of the slot before it
  int32_t result;
};

const StartCall kStartCalls[] = {
    {"HoldingTheHost", 1, 0, kExceptionRaised},
    {"DatabaseVersion", hostslots::kGetIntSysParameter, 0, kExceptionRaised},
    {"TestMode", hostslots::kGetIntSysParameter, 1, kInitializationError},
    {"LogName", hostslots::kGetStrSetting, 0, kInitializationError},
    {"LogLevel", hostslots::kGetIntSetting, 0, kInitializationError},
};

void PrintTo(const StartCall& call, std::ostream* os) { *os << call.name; }

using StartCase = std::tuple<StartCall, platform::HostRaise>;

class HostRaisesWhileStarting : public ServiceFixture, public ::testing::WithParamInterface<StartCase> {};

INSTANTIATE_TEST_SUITE_P(Calls, HostRaisesWhileStarting,
                         ::testing::Combine(::testing::ValuesIn(kStartCalls),
                                            test_support::HostRaiseValues()),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The failed call leaves no object behind, half made or registered: asking
// again makes a working one, and every host reference comes back.
TEST_P(HostRaisesWhileStarting, GivesAFailureAndNoObjectAndTheNextStartWorks) {
  const auto& [call, how] = GetParam();
  host::ConfigureService(host_, {.testMode = false, .logLevel = 0, .logFile = logPath_});
  host_.RaiseIn(Table::Services, call.slot, how, "host failed", 1, call.skip);
  host::ServerInterfaceRef failed;
  {
    const test_platform::HostFloatingPointState fpu;
    EXPECT_EQ(host::StartModule(*module_, host_.Services(), 1, failed), call.result);
    fpu.ExpectUnchanged("GetTQ3ServerInterface");
  }
  EXPECT_EQ(host_.RaisedCount(), 1);
  EXPECT_FALSE(failed);
  Start(/*testMode=*/false, /*logLevel=*/0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(SentOrders(1), std::vector<std::string>{"first"});
  TearDown();
  EXPECT_EQ(host_.ServicesRefs(), 0);
  EXPECT_EQ(host_.QueryInterfaceRefs(), 0);
}

}  // namespace
}  // namespace reliability
