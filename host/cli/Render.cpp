/*
 * Renders one order document on the console without loading the module. Render feeds the file
 * through the same kind of pipeline that makes titles for deliveries, with ConsoleOwner standing
 * in for the service around it. Results go to standard output and messages to standard error, so
 * the two can be redirected separately.
 */
#include "host/cli/Render.h"

#include <cstdio>

#include "host/cli/Deliveries.h"
#include "platform/codepage.h"
#include "title/DeliveryFilter.h"
#include "title/TitlePipeline.h"
#include "title/xml/XmlEngine.h"

namespace tq3host {

namespace {

// Failures go to standard error; nothing else is logged and nothing is sent.
class ConsoleOwner : public TTitlePipelineOwner {
 public:
  explicit ConsoleOwner(bool testMode) : testMode_(testMode) {}
  bool TestMode() const override { return testMode_; }
  bool LogEnabled(int32_t Level) const override { return Level <= 0; }
  void LogMessage(int32_t Level, std::string_view Msg) override {
    // A string_view need not end in NUL, so the length is passed along with the pointer.
    std::fprintf(stderr, "log %d: %.*s\n", Level, static_cast<int>(Msg.size()), Msg.data());
  }
  void Log(int32_t Level, std::string_view Msg) override {
    if (LogEnabled(Level)) LogMessage(Level, Msg);
  }
  void ReportFailure(int32_t Code, const std::u16string& Text) override {
    std::fprintf(stderr, "error %d: %s\n", Code, platform::Utf16ToUtf8(Text).c_str());
  }
  // Empty on purpose: a rendered title is printed, not sent.
  void SendCommand(std::string_view) override {}

 private:
  bool testMode_;
};

}  // namespace

int Render(const Options& o) {
  xml::InitXmlEngine();
  TAcceptedXml document;
  document.Payload = ReadFile(o.inputs.front());
  document.Situation = GetSituation(document.Payload);
  // Declared before the pipeline that is given it, so it is destroyed after it.
  ConsoleOwner owner(o.testMode);
  TTitlePipeline pipeline(owner, 1);
  // The previous document rides along exactly as the sender attaches it.
  if (!o.prev.empty()) pipeline.SetPrevious(ReadFile(o.prev));
  // The previous document, if any, has to be set by this point.
  const TTitles titles = pipeline.MakeTitles(document);
  std::printf("situation title:\n%s\nback-office record:\n%s\n",
              titles.Title.empty() ? "(none)" : titles.Title.c_str(), titles.Record.c_str());
  return 0;
}

}  // namespace tq3host
