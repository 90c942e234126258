#include "host/cli/Render.h"

#include <cstdio>
#include <stdexcept>

#include "host/cli/Deliveries.h"
#include "host/cli/TitlePrinter.h"
#include "platform/codepage.h"
#include "title/ApplyStylesheet.h"
#include "title/PrevXml.h"
#include "title/Situation.h"
#include "title/xml/XmlDocument.h"
#include "title/xml/XmlEngine.h"

namespace tq3host {

namespace {

class ConsoleOwner : public TStylesheetOwner {
 public:
  explicit ConsoleOwner(bool testMode) : testMode_(testMode) {}
  bool TestMode() const override { return testMode_; }
  void LogMessage(int32_t Level, const std::u16string& Msg) override {
    std::fprintf(stderr, "log %d: %s\n", Level, platform::Utf16ToUtf8(Msg).c_str());
  }

 private:
  bool testMode_;
};

int32_t SituationOf(const std::u16string& text) {
  xml::DocPtr doc = xml::ParseXmlText(text);
  xmlChar* value = xmlGetProp(xmlDocGetRootElement(doc.get()), BAD_CAST "Situation");
  const std::string situation = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return ParseSituation(platform::Utf8ToUtf16(situation));
}

}  // namespace

int Render(const Options& o) {
  xml::InitXmlEngine();
  std::u16string text = platform::Utf8ToUtf16(ReadFile(o.inputs.front()));
  // The previous document rides along exactly as the sender attaches it.
  if (!o.prev.empty())
    text = AttachPrevXml(text, StripXmlDeclaration(platform::Utf8ToUtf16(ReadFile(o.prev)))).Text;
  ConsoleOwner owner(o.testMode);
  TStylesheetTransformer transformer(owner, 1);
  const std::string situation = std::to_string(SituationOf(text));
  const std::string title = platform::Utf16ToUtf8(transformer.ApplyStylesheet("Mode_" + situation, text));
  const std::string record = platform::Utf16ToUtf8(transformer.ApplyStylesheet("ZAV_BK", text));
  std::printf("situation title:\n%s\nback-office record:\n%s\n", title.empty() ? "(none)" : title.c_str(),
              record.c_str());
  return 0;
}

}  // namespace tq3host
