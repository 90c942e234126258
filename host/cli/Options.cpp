/*
 * Turns the command line into one Options value and holds the usage text. ParseOptions takes the
 * command first, then walks the remaining arguments from left to right, and checks rules that span
 * several options only after the walk, when all values are final. Every refusal is a
 * std::invalid_argument whose message is meant for the user. No path is opened or looked up here,
 * so a wrong file name shows up later, where it is used.
 */
#include "host/cli/Options.h"

#include <stdexcept>

#include "platform/dynamic_library.h"

namespace tq3host {

namespace {

// Takes the whole text or nothing: "12x" converts two of three characters and is refused, and so
// is "0x10", where reading stops after the 0.
int32_t ToInt(const std::string& option, const std::string& value) {
  size_t used = 0;
  int32_t result = 0;
  try {
    result = std::stoi(value, &used);
  } catch (const std::exception&) {
    // Reached for text without a number, the empty text included, and for one too large for int,
    // such as 99999999999. Zero makes the test below refuse both.
    used = 0;
  }
  if (used == 0 || used != value.size())
    throw std::invalid_argument(option + " needs a number, not \"" + value + "\"");
  return result;
}

// The page puts the address into a link as it is: only schemes that open a
// recording, never one that runs script.
std::string VideoUrl(const std::string& url) {
  // The comparison is case-sensitive and looks at the beginning alone, so placeholders like
  // {station} further on pass through untouched.
  for (const char* scheme : {"http://", "https://", "rtsp://"})
    if (url.starts_with(scheme)) return url;
  throw std::invalid_argument("--video-url needs an http://, https:// or rtsp:// address");
}

}  // namespace

std::string Usage() {
  // The text is split around LibraryFileName so that it shows the file name used on this platform.
  // The defaults named in it, 89 for --db-version and 1 for --number, are written out by hand and
  // have to be changed together with the initial values in Options.
  return std::string(
             "usage:\n"
             "  tq3host replay [FILE|FOLDER ...] [options]   deliver documents, print the title commands\n"
             "  tq3host render DOC [--prev PREV] [--test-mode]\n"
             "                                               the title and record of one order document\n"
             "  tq3host report LOG [LOG ...] -o PAGE.html [--csv FILE]\n"
             "                                               every title command of the module's logs as one "
             "page\n"
             "  tq3host info [--module SO]                   load the module and print its description,\n"
             "                                               version, commit and build date\n"
             "  tq3host check [--module SO] [--expected DIR]\n"
             "                                               the module used as the cash server uses it,\n"
             "                                               one line per check: run it first on the cash "
             "server\n"
             "options:\n"
             "  --module SO          the module file (default: the one built with this host)\n"
             "  --test-mode          the host's #SYS#TestMode = 1\n"
             "  --log FILE           the interface's log name (setting 0)\n"
             "  --log-level N        the interface's log level (setting 1)\n"
             "  --log-days N         keep the log as one zip archive a day for N days (setting 2)\n"
             "  --db-version N       the host's #SYS#CheckDBVersion (default 89)\n"
             "  --error-library DIR  load DIR/") +
         platform::LibraryFileName("faults32") +
         " as the error library\n"
         "  --threads N          deliver from N host threads at once\n"
         "  --out DIR            also write every title command into DIR\n"
         "  --raw                print the commands exactly as received\n"
         "  --number N           the interface number (default 1)\n"
         "  --report PAGE.html   replay: also write the shift report of this replay (log level 256\n"
         "                       unless --log-level is given; a temporary log without --log)\n"
         "  --csv FILE           report, replay: also write the report's rows as CSV, beginning with a\n"
         "                       UTF-8 byte-order mark (a spreadsheet then reads the names right)\n"
         "  --csv-no-bom         the CSV without the byte-order mark, for tools that refuse it\n"
         "  --marks ID,ID,...    the marks that count as a second look (default: all but discount)\n"
         "                       order-deleted precheck-deleted drawer removed lowered void discount\n"
         "                       payment-cancelled payment-returned manager failure unreadable\n"
         "  --expected DIR       check, replay: compare every title command with DIR's command_0001.xml and "
         "on\n"
         "                       (default for check: the sample shift's recorded commands)\n"
         "  --video-url URL      a link on every row to its recording: {station}, {time} (the event's\n"
         "                       time, 2026-12-22T12:09:05) and {offset} (seconds from the report's\n"
         "                       first time) are filled in; http, https or rtsp only\n"
         "Without FILE or FOLDER, replay delivers the bundled sample shift (examples/shift). A file that\n"
         "holds a bare order document (root <a>) is wrapped into a delivery first.\n"
         "report reads live logs, their rotated .tx1/.tx2 files and daily zip archives\n"
         "(NAME.YYYYMMDD.log.zip) in any order given and takes them oldest first.\n";
}

// An option given twice keeps its last value, while inputs add up in the order given. Options that
// mean nothing to the chosen command are accepted silently: "info --raw" parses. An argument
// beginning with a dash is never taken as an input, so such a file has to be written as "./-name".
Options ParseOptions(int argc, char** argv) {
  Options o;
  if (argc < 2) throw std::invalid_argument("no command");
  o.command = argv[1];
  // Settled before the loop because the meaning of -o depends on it: under any command but report,
  // -o ends as an unknown option. An option placed before the command is refused here as an
  // unknown command.
  if (o.command != "replay" && o.command != "render" && o.command != "report" && o.command != "info" &&
      o.command != "check")
    throw std::invalid_argument("unknown command \"" + o.command + "\"");
  // Tells an explicit --log-level 0 from the default 0. "replay --report p.html" ends with level
  // 256, but with --log-level 0 added it stays at 0.
  bool logLevelGiven = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves the loop's own index, so the value is not seen again as an argument. It must be called
    // exactly once per option that has a value. The next argument is taken whatever it looks like,
    // which is what lets "--log-level -1" through.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--module")
      o.module = value();
    else if (arg == "--test-mode")
      o.testMode = true;
    else if (arg == "--log")
      o.logFile = value();
    else if (arg == "--log-level") {
      o.logLevel = ToInt(arg, value());
      logLevelGiven = true;
    } else if (arg == "--log-days") {
      // The module refuses other texts itself; here a typing error stops
      // the replay before it starts.
      const int32_t days = ToInt(arg, value());
      if (days < 1 || days > 999) throw std::invalid_argument("--log-days needs a number from 1 to 999");
      // Stored as text because setting 2 is handed on as text and empty stands for "not set".
      // Going through the number also tidies it: "007" becomes "7".
      o.logDays = std::to_string(days);
    } else if (arg == "--db-version")
      o.dbVersion = ToInt(arg, value());
    else if (arg == "--error-library")
      o.errorLibraryDir = value();
    else if (arg == "--threads")
      o.threads = ToInt(arg, value());
    else if (arg == "--out")
      o.outDir = value();
    else if (arg == "--raw")
      o.raw = true;
    else if (arg == "--number")
      o.number = ToInt(arg, value());
    else if (arg == "--prev")
      o.prev = value();
    else if (arg == "--report" || (arg == "-o" && o.command == "report"))
      o.report = value();
    else if (arg == "--csv")
      o.csv = value();
    else if (arg == "--csv-no-bom")
      o.csvBom = false;
    else if (arg == "--marks")
      o.marks = value();
    else if (arg == "--expected")
      o.expected = value();
    else if (arg == "--video-url")
      o.videoUrl = VideoUrl(value());
    else if (arg.starts_with("-"))
      throw std::invalid_argument("unknown option " + arg);
    else
      o.inputs.push_back(arg);
  }
  // Checks the final value, so "--threads 0 --threads 2" passes.
  if (o.threads < 1) throw std::invalid_argument("--threads needs at least 1");
  if (o.command == "render" && o.inputs.size() != 1) throw std::invalid_argument("render needs one document");
  // --csv alone is enough for a report. Unlike replay, report has no bundled input to fall back
  // on, so an empty list is refused.
  if (o.command == "report" && (o.inputs.empty() || (o.report.empty() && o.csv.empty())))
    throw std::invalid_argument("report needs at least one log file and -o PAGE.html or --csv FILE");
  // The report names stations and people only from what the module logs at
  // level 2 and above.
  if (o.command == "replay" && (!o.report.empty() || !o.csv.empty()) && !logLevelGiven) o.logLevel = 256;
  return o;
}

}  // namespace tq3host
