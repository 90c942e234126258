#include "title/TitlePipeline.h"

#include <optional>

#include "standart/stdtypes/Exception.h"
#include "title/PrevXml.h"
#include "title/TitleCommand.h"
#include "title/xml/XmlDocument.h"

// The document's own tree is kept for the next document, once the previous
// document's copy attached to it has been taken out again.
struct TTitlePipeline::TInput {
  std::string Text;           // what the log shows
  xml::DocPtr Own;            // the document's own tree, when there is one
  xml::DocPtr Joined;         // Text parsed, when the previous document went in as text
  xml::AttachedNodePtr Copy;  // the previous document's copy inside Own; ends before it

  const xmlDoc& Tree() const { return Joined ? *Joined : *Own; }
  xml::DocPtr TakeOwn() {
    Copy.reset();
    return std::move(Own);
  }
};

TTitlePipeline::TTitlePipeline(bool testMode, int32_t dllVersion, ResourceLookup lookup)
    : transformer_(testMode, dllVersion, std::move(lookup)) {}

TTitleOutcome TTitlePipeline::ProcessXml(TAcceptedXml Document) {
  TTitleOutcome outcome;
  try {
    TInput input = WithPrevious(Document, outcome);
    outcome.Document = std::move(input.Text);
    if (!input.Joined && !input.Own) input.Own = xml::ParseXmlText(outcome.Document);
    outcome.Titles.Title = Apply("Mode_" + std::to_string(Document.Situation), input.Tree(), outcome);
    outcome.Titles.Record = Apply("ZAV_BK", input.Tree(), outcome);
    outcome.Command = BuildTitleCommand(outcome.Titles.Title, outcome.Titles.Record);
    outcome.nextPrevious_ = StripXmlDeclaration(Document.Payload);
    xml::DocPtr own = input.TakeOwn();
    if (own && IsAttachableTree(Document.Payload, own.get())) outcome.nextPreviousTree_ = std::move(own);
  } catch (...) {
    outcome.Failure = std::current_exception();
  }
  return outcome;
}

void TTitlePipeline::KeepAsPrevious(TTitleOutcome&& outcome) {
  if (outcome.Failure) return;
  PrevXML = std::move(outcome.nextPrevious_);
  PrevTree = std::move(outcome.nextPreviousTree_);
}

std::string TTitlePipeline::Apply(std::string_view resource, const xmlDoc& tree, TTitleOutcome& outcome) {
  TStylesheetResult result = transformer_.ApplyStylesheet(resource, tree);
  if (!result.Failure.empty())
    outcome.FailedStylesheets.push_back({std::string(resource), std::move(result.Failure)});
  return std::move(result.Text);
}

TTitlePipeline::TInput TTitlePipeline::WithPrevious(TAcceptedXml& Document, TTitleOutcome& outcome) {
  TInput input;
  const std::string_view text = Document.Payload;
  if (PrevXML.empty()) {
    input.Text = text;
    input.Own = std::move(Document.Tree);
    return input;
  }
  // Attaching the trees saves parsing the document and its previous one
  // joined; the text is made all the same, for the log.
  if (PrevTree && !Document.Tree) Document.Tree = xml::ParseXmlText(text, Document.RootTagEnd);
  if (PrevTree && TakesPrevTree(text, Document.RootTagEnd, Document.Tree.get())) {
    input.Text = *AttachPrevXmlAsLine(text, PrevXML);
    input.Own = std::move(Document.Tree);
    input.Copy.reset(AttachPrevTree(input.Own.get(), PrevTree.get()));
    return input;
  }
  try {
    TAttachedXml attached = AttachPrevXml(text, PrevXML);
    outcome.PreviousInRoot = attached.InRoot;
    input.Text = std::move(attached.Text);
    input.Joined = std::move(attached.Doc);
    input.Own = std::move(Document.Tree);
  } catch (const EXmlError&) {
    // A document that is bad on its own fails here and keeps PrevXML; a sound
    // one goes on alone, so one bad previous document cannot fail every
    // later one.
    input.Own = Document.Tree ? std::move(Document.Tree) : xml::ParseXmlText(text);
    outcome.PreviousLeftOut = std::current_exception();
    input.Text = text;
  }
  return input;
}
