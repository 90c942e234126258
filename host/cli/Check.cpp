/*
 * Takes a module through its whole life three times against a substitute host and compares the
 * title commands it sends with recorded ones. RunChecks plans the rounds (sender thread, test
 * mode, a host that raises) and judges their queries and logs; RunRound carries one out from load
 * to unload and hands back what the host saw. A broken rule at any depth is thrown as CheckFailed,
 * which skips the remaining rounds and which Check turns into the return value 1. One
 * HostControlWord serves all the rounds, so its count of calls covers the entire run.
 */
#include "host/cli/Check.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frame/HostSlots.h"
#include "frame/TQ3Contract.h"
#include "host/cli/CheckedCalls.h"
#include "host/cli/Deliveries.h"
#include "host/cli/RecordedCommands.h"
#include "host/cli/SampleFiles.h"
#include "host/lib/LoadedModule.h"
#include "host/lib/ModuleStart.h"
#include "host/lib/ServerInterfaceRef.h"
#include "host/lib/SubstituteHost.h"
#include "logging/LogVocabulary.h"
#include "platform/codepage.h"
#include "platform/floating_point.h"
#include "platform/host_code.h"
#include "platform/program.h"
#include "title/xml/XmlEngine.h"

namespace tq3host {

namespace {

namespace fs = std::filesystem;

// Bounds the wait for the sender thread. RunRound takes no result from that wait: commands that
// did not come are noticed when RunChecks compares or counts the queries.
constexpr auto kCommandTimeout = std::chrono::seconds(120);
// A thread that has ended may stay listed by the system for a moment.
constexpr auto kThreadsSettle = std::chrono::seconds(5);
constexpr int32_t kServerInterfaceModule = 3;
// The messages in Handshake spell out 22 and 23, and 18000000 for the event bits below, so a
// change here needs those texts changed as well.
constexpr int32_t kProtocolVersion = 22;
constexpr uint32_t kServerEventBits = 0x18000000u;
// The code that the log's failure line must carry when the host raises inside a title command's
// query.
constexpr int32_t kFailureOfDocument = 101;

void Passed(const std::string& line) { std::printf("ok      %s\n", line.c_str()); }

// One round as the cash server lives with the module: load, INITDLL,
// GetTQ3ServerInterface, the deliveries, the last release, DONEDLL, unload.
struct RoundPlan {
  const char* name;
  bool testMode = false;
  bool hostRaises = false;  // the first title command's query raises in the host
  // Compares the process's threads before the load with those after DONEDLL, while the module is
  // still loaded.
  bool countThreads = false;
  std::string logFile;
};

struct RoundResult {
  std::vector<std::string> queries;
  std::string description;
  int stackCalls = 0;  // calls whose stack pointer was compared
};

// Polls every 20 ms until the count is back at before or the settling time is over, and returns
// the last count. With 4 threads before, a reading of 5 and then 4 ends the wait at once. The
// result can be below before when unrelated threads ended meanwhile.
int SettledThreads(int before) {
  const auto until = std::chrono::steady_clock::now() + kThreadsSettle;
  int now = platform::ThreadsOfThisProcess();
  while (now > before && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    now = platform::ThreadsOfThisProcess();
  }
  return now;
}

std::string Hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// INITDLL, the event masks and the version handshake as the cash server
// makes them; the interface adopted into intf.
void Handshake(CheckedCalls& calls, host::SubstituteHost& services, host::ServerInterfaceRef& intf,
               RoundResult& result, bool report) {
  tDLLInfo info{};
  int32_t error = kResultOk;
  const bool initialised = calls.InitDll(kServerInterfaceModule, info, error);
  if (!initialised)
    throw CheckFailed("INITDLL refused the server interface kind 3 with " + std::to_string(error));
  if (info.DLLtype != kServerInterfaceModule)
    throw CheckFailed("INITDLL reports module kind " + std::to_string(info.DLLtype) + ", not 3");
  // The description is a counted text, so Length decides where it ends, not a NUL.
  result.description.assign(info.Description.Text, info.Description.Text + info.Description.Length);

  const uint32_t serverEvents = calls.ServerEvents();
  const uint32_t clientEvents = calls.ClientEvents();
  if (serverEvents != kServerEventBits || clientEvents != 0)
    throw CheckFailed("the event masks are " + Hex(static_cast<int32_t>(serverEvents)) + " and " +
                      Hex(static_cast<int32_t>(clientEvents)) + ", not 18000000 and 00000000");

  // A newer host is told the module's protocol version and asks again.
  int32_t version = kProtocolVersion + 1;
  void* refused = nullptr;
  // version goes in as 23 and must come back as 22, with answer 3 and the interface pointer still
  // null.
  const int32_t tooNew = calls.GetServerInterface(version, services.Services(), 1, &refused);
  if (tooNew != 3 || version != kProtocolVersion || refused != nullptr)
    throw CheckFailed("GetTQ3ServerInterface with protocol 23 answered " + std::to_string(tooNew) +
                      " and protocol " + std::to_string(version) + ", not 3 and 22");
  void* started = nullptr;
  // version now holds the 22 written by the refused call, so this second call offers the module's
  // own protocol, as a real host would.
  const int32_t answer = calls.GetServerInterface(version, services.Services(), 1, &started);
  if (answer != kResultOk || started == nullptr)
    throw CheckFailed("GetTQ3ServerInterface with protocol 22 refused to start: " + std::to_string(answer));
  // Adopt takes over the reference that the call handed out; the caller's intf then owns it until
  // RunRound detaches it.
  intf = host::ServerInterfaceRef::Adopt(started);
  if (report)
    Passed("handshake: INITDLL kind 3 (\"" + result.description + "\", version " +
           std::to_string(info.DLLVersion) + "), events 18000000/00000000, protocol 23 answered 3 with 22, " +
           "22 started the interface");
}

RoundResult RunRound(const std::string& modulePath, const std::vector<Delivery>& deliveries, size_t expected,
                     const RoundPlan& plan, HostControlWord& fpu, bool reportLoad) {
  RoundResult result;
  // Declared outside the module's scope, so the host outlives the module even when a check throws
  // halfway.
  host::SubstituteHost services;
  host::ConfigureService(services, {.testMode = plan.testMode, .logLevel = 1, .logFile = plan.logFile});
  if (plan.hostRaises)
    services.RaiseIn(host::SubstituteHost::Table::Query, hostslots::kXmlQuery, platform::HostRaises()[0],
                     "the video system cannot be reached");
  // Taken before the load, so that threads started while the module loads count as the module's.
  const int threadsBefore = platform::ThreadsOfThisProcess();
  {
    std::unique_ptr<host::LoadedModule> module;
    try {
      // Check catches CheckFailed, so a load error is passed on in that form and is reported like
      // any other failed check.
      module = std::make_unique<host::LoadedModule>(modulePath);
    } catch (const std::runtime_error& e) {
      throw CheckFailed(e.what());
    }
    fpu.After("loading the module");
    CheckedCalls calls(*module, fpu);
    if (reportLoad)
      Passed(
          "exports: INITDLL, DONEDLL, GetTQ3ServerInterface, GetTQ3ClientInterface, "
          "TQ3InterfaceServerEvents, TQ3InterfaceClientEvents");
    {
      // This scope ends before DoneDll: the interface has to be gone by the time the module is
      // shut down.
      host::ServerInterfaceRef intf;
      Handshake(calls, services, intf, result, reportLoad);
      for (const Delivery& d : deliveries) calls.OnReceiveXml(intf.get(), platform::Utf8ToUtf16(d.text));
      // The query that raises is not among those counted, so with 5 expected commands the wait is
      // for 4.
      const size_t due = plan.hostRaises ? expected - 1 : expected;
      // Outside test mode OnReceiveXml can return before its command is sent, so the last release
      // has to wait until the sender thread has delivered.
      services.WaitForQueries(due, kCommandTimeout);
      // Detach gives up ownership, so the reference is released once, and through the checked call
      // rather than by intf's destructor.
      calls.Release(intf.Detach(), "the interface (the last reference)");
    }
    calls.DoneDll();
    result.stackCalls = calls.StackCalls();
    if (plan.countThreads) {
      const int left = SettledThreads(threadsBefore) - threadsBefore;
      if (left > 0)
        throw CheckFailed(std::to_string(left) +
                          " thread(s) of the module still run after the last Release and " + "DONEDLL (" +
                          plan.name + ")");
    }
    // Tested before the unload: once the module's code is gone, nothing could give such a
    // reference back.
    if (services.ServicesRefs() != 0)
      throw CheckFailed("after DONEDLL the module still holds " + std::to_string(services.ServicesRefs()) +
                        " reference(s) to the host's services");
    module->Unload();
    fpu.After("unloading the module");
  }
  // A module whose XML engine is the system's own keeps itself loaded once
  // the engine's hooks point into it.
  if (!xml::XmlEngineSharedWithProcess() && platform::IsLibraryLoaded(modulePath))
    throw CheckFailed("the module stayed loaded after the last FreeLibrary (" + modulePath + ")");
  // Read after the unload, so a query sent as late as DONEDLL would be included too.
  result.queries = services.Queries();
  return result;
}

std::vector<std::string> LogLines(const std::string& file) {
  // Binary mode leaves line ends as the module wrote them; the loop below drops the CR of a CR LF
  // pair.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CheckFailed("the module wrote no log where setting 0 says: " + file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The version in brackets on the log's start line.
std::string StartLineVersion(const std::vector<std::string>& lines, const std::string& file) {
  for (const std::string& line : lines) {
    const std::optional<TLogLine> read = ReadLogLine(line);
    if (!read || read->kind != LogLineKind::Start) continue;
    const size_t open = line.find(" (", read->message);
    // When open is npos this search starts past the end and finds nothing, so both results can be
    // tested together afterwards.
    const size_t close = line.find("), log level ", open);
    // In "ver 1 (2.5), log level 1" open is 5 and close is 10, so 3 characters from position 7 are
    // taken: "2.5".
    if (open != std::string::npos && close != std::string::npos)
      return line.substr(open + 2, close - open - 2);
  }
  throw CheckFailed("the log " + file + " has no start line (\"Interface initialized ver 1 (...)\")");
}

// Keeps whole lines, not parsed ones; each line kept is known to parse, which RunChecks relies on
// when it reads code and message again.
std::vector<std::string> Failures(const std::vector<std::string>& lines) {
  std::vector<std::string> failures;
  for (const std::string& line : lines) {
    const std::optional<TLogLine> read = ReadLogLine(line);
    if (read && read->kind == LogLineKind::Failure) failures.push_back(line);
  }
  return failures;
}

// One name for each delivery that should give a command, in delivery order, so the nth name
// belongs to the nth expected command.
std::vector<std::string> Sources(const std::vector<Delivery>& deliveries) {
  std::vector<std::string> sources;
  for (const Delivery& d : deliveries)
    if (d.expectsCommand) sources.push_back(fs::path(d.source).filename().string());
  return sources;
}

void CheckFileVersion(const std::string& modulePath, const std::string& logged) {
  const std::optional<platform::FileVersionTexts> resource = platform::ReadFileVersionTexts(modulePath);
  // Without a version resource there is nothing to compare with, so the logged version is only
  // reported.
  if (!resource) {
    Passed("version: " + logged + " (as the module's start line names it)");
    return;
  }
  if (resource->fileVersion != logged)
    throw CheckFailed("the file's version resource says " + resource->fileVersion + ", its start line " +
                      logged);
  Passed("version: " + logged + ", commit " + resource->commit +
         " (the file's version resource and start line)");
}

void RunChecks(const Options& o, const fs::path& work) {
  const std::string modulePath = o.module.empty() ? DefaultModule() : o.module;
  const std::string commandsFolder = o.expected.empty() ? SampleCommandsFolder() : o.expected;
  std::vector<Delivery> deliveries;
  std::vector<std::string> recorded;
  try {
    deliveries = ReadDeliveries({SampleShiftFolder()});
    recorded = ReadRecordedCommands(commandsFolder);
  } catch (const std::runtime_error& e) {
    throw CheckFailed(std::string("the sample shift: ") + e.what());
  }
  size_t expected = 0;
  for (const Delivery& d : deliveries) expected += d.expectsCommand ? 1 : 0;
  const std::vector<std::string> sources = Sources(deliveries);
  std::printf("checking %s with the sample shift %s (%zu deliveries) and the commands recorded in %s\n",
              modulePath.c_str(), SampleShiftFolder().c_str(), deliveries.size(), commandsFolder.c_str());

  // Made before the first load, so that the word it compares with is the host's own.
  HostControlWord fpu;
  // The log's folder does not exist yet: the module makes it.
  const std::string senderLog = (work / "logs" / "orbvidt.log").string();
  const RoundResult sender =
      RunRound(modulePath, deliveries, expected, {.name = "sender thread", .logFile = senderLog}, fpu, true);
  const std::vector<std::string> lines = LogLines(senderLog);
  const std::string version = StartLineVersion(lines, senderLog);
  Passed("log: written where setting 0 says, " + senderLog);
  CheckFileVersion(modulePath, version);
  if (std::optional<std::string> difference = FirstDifference(sender.queries, recorded, false, sources))
    throw CheckFailed("the sample shift through the sender thread: " + *difference);
  Passed("sample shift through the sender thread: " + std::to_string(sender.queries.size()) +
         " title commands, each byte for byte as recorded");

  const RoundResult test = RunRound(modulePath, deliveries, expected,
                                    {.name = "test mode",
                                     .testMode = true,
                                     .countThreads = true,
                                     .logFile = (work / "logs" / "testmode.log").string()},
                                    fpu, false);
  // The true sets the version stamp aside in this comparison; the sender round passes false and
  // compares byte for byte.
  if (std::optional<std::string> difference = FirstDifference(test.queries, recorded, true, sources))
    throw CheckFailed("the sample shift in test mode: " + *difference);
  Passed("sample shift in test mode: " + std::to_string(test.queries.size()) +
         " title commands, each as recorded without the version stamp");

  const std::string failingLog = (work / "logs" / "failing.log").string();
  const RoundResult failing = RunRound(
      modulePath, deliveries, expected,
      {.name = "failing host", .hostRaises = true, .countThreads = true, .logFile = failingLog}, fpu, false);
  const std::vector<std::string> failures = Failures(LogLines(failingLog));
  // The size is tested first, so front() is reached only when there is exactly one line.
  if (failures.size() != 1 || ReadLogLine(failures.front())->code != kFailureOfDocument)
    throw CheckFailed("a host raising inside the first title command's query gave " +
                      std::to_string(failures.size()) + " failure line(s) in " + failingLog +
                      ", not one error 101");
  // Only the number is checked in this round: it shows that the module went on sending after the
  // failure.
  if (failing.queries.size() != expected - 1)
    throw CheckFailed("after a host raised inside one title command's query " +
                      std::to_string(failing.queries.size()) + " of the other " +
                      std::to_string(expected - 1) + " title commands arrived");
  Passed("a host raising inside a call: survived, one failure line (" +
         failures.front().substr(ReadLogLine(failures.front())->message) + "), the other " +
         std::to_string(expected - 1) + " title commands sent");

  char word[128];
  std::snprintf(word, sizeof word, "x87 control word: the host's (%04X) unchanged after each of %d calls",
                fpu.Word(), fpu.Calls());
  Passed(word);
  // Where the stack pointer is not measured, no line is printed, rather than one that claims a
  // result.
  if (CheckedCalls::StackMeasured())
    Passed("stack: the stack pointer where it was after each of " +
           std::to_string(sender.stackCalls + test.stackCalls + failing.stackCalls) + " calls");
  Passed("threads: none left after the last Release and DONEDLL");
  // RunRound skips its still-loaded test when the engine is shared with the process; otherwise
  // that test has passed in each of the three rounds.
  if (xml::XmlEngineSharedWithProcess())
    Passed("unloading: the module keeps itself loaded, as it must while the system's libxml2 calls into it");
  else
    Passed("unloading: the last FreeLibrary unloaded the module, three times");
}

}  // namespace

int Check(const Options& o) {
  // The clock's tick count in the name keeps the logs of separate runs apart. The folder stays
  // after a failed check, since its logs explain the failure.
  const fs::path work =
      fs::temp_directory_path() /
      ("orbvidt-check-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()));
  try {
    RunChecks(o, work);
  } catch (const CheckFailed& e) {
    std::printf("FAILED  %s\ncheck failed; the module's logs are in %s\n", e.what(), work.string().c_str());
    return 1;
  }
  std::error_code ignored;
  // The error_code form does not throw for file system errors, so a folder that cannot be deleted
  // does not spoil a passed check.
  fs::remove_all(work, ignored);
  std::printf("check passed\n");
  return 0;
}

}  // namespace tq3host
