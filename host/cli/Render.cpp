#include "host/cli/Render.h"

#include <cstdio>
#include <stdexcept>

#include "host/cli/Deliveries.h"
#include "platform/codepage.h"
#include "standart/errors/ErrorInfo.h"
#include "title/DeliveryFilter.h"
#include "title/TitlePipeline.h"
#include "title/TitleServerInterface.h"
#include "title/xml/XmlEngine.h"

namespace tq3host {

namespace {

// The document as the cash server delivers it, through the module's filter.
TAcceptedXml Accept(const std::string& file) {
  std::optional<TAcceptedXml> accepted =
      ReadDelivery(platform::Utf8ToUtf16(WrapOrderDocument(ReadFile(file))));
  if (!accepted)
    throw std::runtime_error(file + ": the module takes no title from this document (situation 2 or 17)");
  return std::move(*accepted);
}

// Failures go to standard error; nothing is sent. True when the document
// went through.
bool Show(const std::string& file, const TTitleOutcome& outcome) {
  if (outcome.PreviousLeftOut)
    std::fprintf(stderr, "%s: goes on without its previous document, which breaks its XML: %s\n",
                 file.c_str(), GetExceptionMessage(outcome.PreviousLeftOut).c_str());
  for (const TFailedStylesheet& failed : outcome.FailedStylesheets)
    std::fprintf(stderr, "%s: %s: %s\n", file.c_str(), failed.Resource.c_str(), failed.Message.c_str());
  if (!outcome.Failure) return true;
  std::fprintf(stderr, "%s: %s\n", file.c_str(), GetExceptionMessage(outcome.Failure).c_str());
  return false;
}

}  // namespace

int Render(const Options& o) {
  xml::InitXmlEngine();
  TTitlePipeline pipeline(o.testMode, TORBVideoTitleServerInterface::CurrentDLLVersion());
  // The previous document goes through first, as the sender takes it.
  if (!o.prev.empty()) {
    TTitleOutcome previous = pipeline.ProcessXml(Accept(o.prev));
    if (!Show(o.prev, previous)) return 1;
    pipeline.KeepAsPrevious(std::move(previous));
  }
  const std::string& file = o.inputs.front();
  const TTitleOutcome outcome = pipeline.ProcessXml(Accept(file));
  if (!Show(file, outcome)) return 1;
  const TTitles& titles = outcome.Titles;
  std::printf("situation title:\n%s\nback-office record:\n%s\n",
              titles.Title.empty() ? "(none)" : titles.Title.c_str(), titles.Record.c_str());
  return 0;
}

}  // namespace tq3host
