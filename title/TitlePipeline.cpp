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

void TTitlePipeline::ProcessXml(TAcceptedXml& Document) {
  TInput input = WithPrevious(Document);
  SendTitles(Transform(input, Document.Situation));
  PrevXML = StripXmlDeclaration(Document.Payload);
  PrevTree.reset();
  // The document's own tree, once its previous one is taken out again, is
  // the next document's previous tree.
  xml::DocPtr own;
  if (input.OwnTree && input.Tree) {
    if (input.Previous != nullptr) {
      xmlUnlinkNode(input.Previous);
      xmlFreeNode(input.Previous);
    }
    own = std::move(input.Tree);
  } else {
    own = std::move(Document.Tree);
  }
  if (own && IsAttachableTree(Document.Payload, own.get())) PrevTree = std::move(own);
}

TTitles TTitlePipeline::MakeTitles(TAcceptedXml& Document) {
  TInput input = WithPrevious(Document);
  return Transform(input, Document.Situation);
}

void TTitlePipeline::SetPrevious(std::string_view Text) {
  PrevXML = StripXmlDeclaration(Text);
  PrevTree.reset();
}

TTitles TTitlePipeline::Transform(TInput& input, int32_t Situation) {
  owner_.Log(2, input.Text);
  // Both transformations read the one tree; one that a stylesheet has
  // changed is gone afterwards, and the next reads the text anew.
  auto apply = [&](std::string_view resource) {
    const bool hadTree = static_cast<bool>(input.Tree);
    std::string result = transformer_.ApplyStylesheet(resource, input.Text, input.Tree);
    if (hadTree && !input.Tree) {
      input.OwnTree = false;
      input.Previous = nullptr;
    }
    return result;
  };
  TTitles titles;
  titles.Title = apply("Mode_" + std::to_string(Situation));
  titles.Record = apply("ZAV_BK");
  return titles;
}

TTitlePipeline::TInput TTitlePipeline::WithPrevious(TAcceptedXml& Document) {
  TInput input;
  const std::string_view text = Document.Payload;
  if (PrevXML.empty()) {
    input.Text = text;
    input.Tree = std::move(Document.Tree);
    input.OwnTree = true;
    return input;
  }
  // Attaching the trees saves parsing the document and its previous one
  // joined; the text is made all the same, for the log and in case a
  // stylesheet changes the tree.
  if (PrevTree && !Document.Tree) Document.Tree = xml::ParseXmlText(text, Document.RootTagEnd);
  if (PrevTree && TakesPrevTree(text, Document.RootTagEnd, Document.Tree.get())) {
    input.Text = *AttachPrevXmlAsLine(text, PrevXML);
    input.Previous = AttachPrevTree(Document.Tree.get(), PrevTree.get());
    input.Tree = std::move(Document.Tree);
    input.OwnTree = true;
    return input;
  }
  try {
    TAttachedXml attached = AttachPrevXml(text, PrevXML);
    if (attached.InRoot && owner_.LogEnabled(256))
      owner_.LogMessage(256,
                        "The document's layout does not take the previous document as its third line: it is "
                        "attached right after the root's start tag");
    input.Text = std::move(attached.Text);
    input.Tree = std::move(attached.Doc);
  } catch (const EXmlError&) {
    // A document that is bad on its own fails here and keeps PrevXML; a sound
    // one goes on alone, so one bad previous document cannot fail every
    // later one.
    input.Tree = Document.Tree ? std::move(Document.Tree) : xml::ParseXmlText(text);
    input.OwnTree = true;
    owner_.ReportFailure(101, u"The document goes on without its previous document, which breaks its XML: " +
                                  HandledExceptionMessage());
    input.Text = text;
  }
  return input;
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
