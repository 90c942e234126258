/*
 * Starts a title module inside a substitute host, then either describes it or runs a whole shift
 * of deliveries through it. Both entry points work on a Session: Start fills it, and Stop must
 * follow even when the module refused to start. Replay reads its input before the module is
 * loaded, hands it over on one or more threads and waits once for the number of commands the
 * deliveries should bring. What the services collected is read only after Stop, then shown,
 * written out, reported, counted and finally compared with a recorded folder.
 */
#include "host/cli/Replay.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "frame/TQ3Contract.h"
#include "host/cli/Deliveries.h"
#include "host/cli/RecordedCommands.h"
#include "host/cli/SampleFiles.h"
#include "host/cli/TitlePrinter.h"
#include "host/cli/report/ReplayReport.h"
#include "host/lib/LoadedModule.h"
#include "host/lib/ModuleStart.h"
#include "host/lib/ServerInterfaceRef.h"
#include "host/lib/SubstituteHost.h"
#include "orbvidt_version.h"
#include "platform/codepage.h"
#include "platform/dynamic_library.h"
#include "platform/program.h"
#include "platform/thread.h"

namespace tq3host {

namespace {

namespace fs = std::filesystem;

// Given once to the single wait for the whole shift; it does not grow with the number of
// deliveries. When the wait fails, Replay still shows and writes what arrived, then returns 1.
constexpr auto kCommandTimeout = std::chrono::seconds(120);

// A null text and an empty one both count as none: code 5 then gives "5", otherwise "5 (text)".
std::string CodeWithText(int32_t code) {
  const char* text = ResultCodeText(code);
  return std::to_string(code) + (text && *text ? std::string(" (") + text + ")" : std::string());
}

// The module looks the error library up by its bare name; one loaded here
// first is the one it finds.
void PreloadErrorLibrary(const std::string& dir) {
  if (dir.empty()) return;
  const std::string path = (fs::path(dir) / platform::LibraryFileName("faults32")).string();
  platform::DynamicLibrary library = platform::DynamicLibrary::Load(path);
  if (!library) throw std::runtime_error("cannot load the error library " + path + ": " + library.Message());
  // The local handle ends with this function, but the module is loaded only afterwards, in Start,
  // so the library has to stay in the process beyond it.
  library.KeepLoaded();
}

// The cash server as configured by the options, with the module started.
struct Session {
  // Members are destroyed in reverse order, so the interface reference and the module go before
  // the services the module was started with.
  host::SubstituteHost services;
  std::unique_ptr<host::LoadedModule> module;
  host::ServerInterfaceRef intf;
  std::string description;
  int32_t failure = 0;  // the result code that refused the start, 0 when started
};

// The order matters: the error library comes before the module that looks it up, and the service
// is configured before the module starts and can ask for it. A refused start does not throw; it
// leaves its code in `failure` for the caller to check.
void Start(const Options& o, Session& s) {
  PreloadErrorLibrary(o.errorLibraryDir);
  host::ConfigureService(s.services, {.testMode = o.testMode,
                                      .logLevel = o.logLevel,
                                      .logFile = o.logFile,
                                      .logDays = o.logDays,
                                      .dbVersion = o.dbVersion});
  s.module = std::make_unique<host::LoadedModule>(o.module.empty() ? DefaultModule() : o.module);
  s.failure = host::StartModule(*s.module, s.services.Services(), o.number, s.intf, &s.description);
}

// The interface is released before DoneDll ends the module that supplied it. The LoadedModule
// object itself stays until the Session is destroyed.
void Stop(Session& s) {
  s.intf.Release();
  if (s.module) s.module->DoneDll();
}

// Deals the deliveries out in turn: with 7 deliveries and 3 threads, share 0 takes indexes 0, 3
// and 6, share 1 takes 1 and 4, share 2 takes 2 and 5. Each thread keeps the order within its own
// share, but nothing orders the shares among themselves.
void Deliver(Session& s, const std::vector<Delivery>& deliveries, int threads) {
  auto deliverShare = [&](int share) {
    for (size_t i = share; i < deliveries.size(); i += threads)
      s.intf.OnReceiveXml(platform::Utf8ToUtf16(deliveries[i].text));
  };
  if (threads == 1) {
    deliverShare(0);
    return;
  }
  std::vector<std::unique_ptr<platform::Thread>> workers;
  // `t` is captured by value because the loop goes on changing it; the rest is captured by
  // reference, so the threads must be joined before this function returns.
  for (int t = 0; t < threads; ++t)
    workers.push_back(std::make_unique<platform::Thread>([&, t] { deliverShare(t); }));
  for (auto& w : workers) w->Join();
}

// `source` names the delivery the command answers, when that is known.
void Show(size_t index, const std::string& source, const std::string& query, const Options& o) {
  // Raw output skips ParseTitleQuery, so a query without a title command is printed here instead
  // of throwing.
  if (o.raw) {
    std::printf("%s\n", query.c_str());
    return;
  }
  const TitleCommand command = ParseTitleQuery(query);
  std::printf("--- title command %zu%s%s\n%s    back-office record: %s\n", index,
              source.empty() ? "" : ", for ", source.c_str(), ReadableTitle(command.title).c_str(),
              RecordSummary(command.record).c_str());
}

// With one host thread the commands come in delivery order, so each can be
// named after the delivery it answers.
std::vector<std::string> CommandSources(const std::vector<Delivery>& deliveries, int threads) {
  std::vector<std::string> sources;
  // An empty list makes Replay show the commands without a source. The notices about dropped
  // deliveries are not printed then either.
  if (threads != 1) return sources;
  for (const auto& d : deliveries) {
    const std::string name = fs::path(d.source).filename().string() + " (situation " + d.situation + ")";
    // Only a delivery that expects a command takes a place, which keeps sources[i] in step with
    // queries[i]: if the first of three deliveries is dropped, sources[0] names the second.
    if (d.expectsCommand)
      sources.push_back(name);
    else
      std::printf("%s: the module drops this delivery, no title command\n", name.c_str());
  }
  return sources;
}

void WriteOut(const std::string& dir, const std::vector<std::string>& queries) {
  if (dir.empty()) return;
  fs::create_directories(dir);
  // Binary mode keeps line ends untranslated, as the later comparison is byte for byte.
  for (size_t i = 0; i < queries.size(); ++i)
    std::ofstream(fs::path(dir) / CommandFileName(i), std::ios::binary) << queries[i];
}

}  // namespace

int Info(const Options& o) {
  Session s;
  Start(o, s);
  if (!s.description.empty()) std::printf("%s\n", s.description.c_str());
  std::printf("version %s, commit %s, built %s\n", ORBVIDT_VERSION, ORBVIDT_COMMIT, ORBVIDT_BUILD_DATE);
  // The line above shows values compiled into this program; this one reads them from the module
  // file itself, so the two can differ.
  if (const auto resource = platform::ReadFileVersionTexts(s.module->Path()))
    std::printf("%s: version %s, commit %s\n", s.module->Path().c_str(), resource->fileVersion.c_str(),
                resource->commit.c_str());
  if (s.failure != 0)
    std::fprintf(stderr, "the module refused to start: %s\n", CodeWithText(s.failure).c_str());
  Stop(s);
  return s.failure == 0 ? 0 : 2;
}

int Replay(const Options& given) {
  const report::ReplayReport report(given);
  const Options& o = report.ReplayOptions();
  std::vector<std::string> inputs = o.inputs;
  if (inputs.empty()) inputs.push_back(SampleShiftFolder());
  const std::vector<Delivery> deliveries = ReadDeliveries(inputs);
  size_t expected = 0;
  for (const auto& d : deliveries) expected += d.expectsCommand ? 1 : 0;

  Session s;
  Start(o, s);
  if (s.failure != 0) {
    std::fprintf(stderr, "the module refused to start: %s\n", CodeWithText(s.failure).c_str());
    Stop(s);
    return 2;
  }
  std::printf("%s: %zu deliveries, %zu title commands expected\n", s.description.c_str(), deliveries.size(),
              expected);
  Deliver(s, deliveries, o.threads);
  const bool complete = s.services.WaitForQueries(expected, kCommandTimeout);
  Stop(s);

  const std::vector<std::string> queries = s.services.Queries();
  const std::vector<std::string> sources = CommandSources(deliveries, o.threads);
  for (size_t i = 0; i < queries.size(); ++i)
    Show(i + 1, i < sources.size() ? sources[i] : "", queries[i], o);
  WriteOut(o.outDir, queries);
  std::printf("--- %zu title commands received\n", queries.size());
  // The given options decide whether the log is mentioned, while the path comes from the options
  // the run really used.
  if (!given.logFile.empty()) std::printf("module log: %s\n", fs::absolute(o.logFile).string().c_str());
  // Written before the checks below, so a run that fails them still leaves its report.
  report.Write();
  // Checking the count as well as the wait makes surplus commands fail too, not just missing ones.
  if (!complete || queries.size() != expected) {
    std::fprintf(stderr, "expected %zu title commands, received %zu\n", expected, queries.size());
    return 1;
  }
  if (!o.expected.empty()) {
    if (const auto difference =
            FirstDifference(queries, ReadRecordedCommands(o.expected), o.testMode, sources)) {
      std::fprintf(stderr, "%s\n", difference->c_str());
      return 1;
    }
    std::printf("every title command byte for byte as recorded in %s%s\n", o.expected.c_str(),
                o.testMode ? " (without the version stamp)" : "");
  }
  return 0;
}

}  // namespace tq3host
