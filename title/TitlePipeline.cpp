#include "title/TitlePipeline.h"

#include "logging/LogVocabulary.h"
#include "standart/stdtypes/Exception.h"
#include "title/TitleCommand.h"
#include "title/xml/XmlDocument.h"

TTitlePipeline::TTitlePipeline(bool testMode, int32_t dllVersion, ResourceLookup lookup)
    : transformer_(testMode, dllVersion, std::move(lookup)) {}

TTitleOutcome TTitlePipeline::ProcessXml(TAcceptedXml Document) {
  TTitleOutcome outcome;
  try {
    outcome.Document = WithPrevious(Document, outcome);
    if (!outcome.joined_ && !outcome.own_.Doc())
      outcome.own_ = TTreeWithPrevious(xml::ParseXmlText(outcome.Document));
    const xmlDoc& tree = outcome.joined_ ? *outcome.joined_ : *outcome.own_.Doc();
    outcome.Titles.Title = Apply(SituationStylesheet(Document.Situation), tree, outcome);
    outcome.Titles.Record = Apply(kRecordStylesheet, tree, outcome);
    outcome.Command = BuildTitleCommand(outcome.Titles.Title, outcome.Titles.Record);
    outcome.payload_ = std::move(Document.Payload);
  } catch (...) {
    outcome.Failure = std::current_exception();
  }
  return outcome;
}

void TTitlePipeline::KeepAsPrevious(TTitleOutcome&& outcome) {
  if (outcome.Failure) return;
  // What has gone out goes first, so what stays is made in the room it left.
  outcome.Command = {};
  outcome.Titles = {};
  PrevXML = StripXmlDeclaration(outcome.payload_);
  PrevTree.reset();
  xml::DocPtr own = std::move(outcome.own_).Release();
  if (own && IsAttachableTree(outcome.payload_, own.get())) PrevTree = std::move(own);
}

std::string TTitlePipeline::Apply(std::string_view resource, const xmlDoc& tree, TTitleOutcome& outcome) {
  TStylesheetResult result = transformer_.ApplyStylesheet(resource, tree);
  if (!result.Failure.empty())
    outcome.FailedStylesheets.push_back({std::string(resource), std::move(result.Failure)});
  return std::move(result.Text);
}

std::string TTitlePipeline::WithPrevious(TAcceptedXml& Document, TTitleOutcome& outcome) {
  const std::string_view text = Document.Payload;
  if (PrevXML.empty()) {
    outcome.own_ = TTreeWithPrevious(std::move(Document.Tree));
    return std::string(text);
  }
  // Attaching the trees saves parsing the document and its previous one
  // joined; the text is made all the same, for the log.
  if (PrevTree && !Document.Tree) Document.Tree = xml::ParseXmlText(text, Document.RootTagEnd);
  if (PrevTree && TakesPrevTree(text, Document.RootTagEnd, Document.Tree.get())) {
    std::string joined = *AttachPrevXmlAsLine(text, PrevXML);
    outcome.own_ = TTreeWithPrevious(std::move(Document.Tree), PrevTree.get());
    return joined;
  }
  try {
    TAttachedXml attached = AttachPrevXml(text, PrevXML);
    outcome.PreviousInRoot = attached.InRoot;
    outcome.joined_ = std::move(attached.Doc);
    outcome.own_ = TTreeWithPrevious(std::move(Document.Tree));
    return std::move(attached.Text);
  } catch (const EXmlError&) {
    // A document that is bad on its own fails here and keeps PrevXML; a sound
    // one goes on alone, so one bad previous document cannot fail every
    // later one.
    outcome.own_ = TTreeWithPrevious(Document.Tree ? std::move(Document.Tree) : xml::ParseXmlText(text));
    outcome.PreviousLeftOut = std::current_exception();
    return std::string(text);
  }
}
