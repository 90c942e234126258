#include "title/TitlePipeline.h"

#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"
#include "title/FailureReport.h"
#include "title/LogTime.h"
#include "title/PrevXml.h"
#include "title/TitleCommand.h"
#include "title/xml/XmlDocument.h"

TTitlePipeline::TTitlePipeline(TTitlePipelineOwner& owner, int32_t dllVersion, ResourceLookup lookup)
    : owner_(owner), transformer_(owner, dllVersion, std::move(lookup)) {}

void TTitlePipeline::ProcessXml(std::string_view Text, int32_t Situation) {
  SendTitles(MakeTitles(Text, Situation));
  PrevXML = StripXmlDeclaration(Text);
}

void TTitlePipeline::SetPrevious(std::string_view Text) { PrevXML = StripXmlDeclaration(Text); }

TTitles TTitlePipeline::MakeTitles(std::string_view Text, int32_t Situation) {
  // The document parsed to choose the text (or else by the first
  // transformation) is what both transformations read.
  xml::DocPtr parsed;
  const std::string input = WithPrevious(Text, parsed);
  owner_.Log(2, input);
  TTitles titles;
  titles.Title = transformer_.ApplyStylesheet("Mode_" + std::to_string(Situation), input, parsed);
  titles.Record = transformer_.ApplyStylesheet("ZAV_BK", input, parsed);
  return titles;
}

std::string TTitlePipeline::WithPrevious(std::string_view Text, xml::DocPtr& Parsed) {
  if (PrevXML.empty()) return std::string(Text);
  try {
    TAttachedXml attached = AttachPrevXml(Text, PrevXML);
    if (attached.InRoot && owner_.LogEnabled(256))
      owner_.LogMessage(256,
                        "The document's layout does not take the previous document as its third line: it is "
                        "attached right after the root's start tag");
    Parsed = std::move(attached.Doc);
    return std::move(attached.Text);
  } catch (const EXmlError&) {
    // A document that is bad on its own fails here and keeps PrevXML; a sound
    // one goes on alone, so one bad previous document cannot fail every
    // later one.
    Parsed = xml::ParseXmlText(Text);
    owner_.ReportFailure(101, u"The document goes on without its previous document, which breaks its XML: " +
                                  HandledExceptionMessage());
    return std::string(Text);
  }
}

void TTitlePipeline::SendTitles(const TTitles& titles) {
  const std::string command = BuildTitleCommand(titles.Title, titles.Record);
  if (owner_.LogEnabled(1)) owner_.Log(1, platform::Utf16ToUtf8(LogTimeNow()));
  if (!titles.Title.empty()) {
    if (owner_.TestMode()) {
      owner_.Log(256, titles.Title);
    } else {
      owner_.Log(1, titles.Title);
      owner_.Log(1, titles.Record);
    }
    owner_.Log(256, "<Printing is complete>\r\n");
  }
  owner_.SendCommand(command);
}
