#pragma once
// What becomes of one accepted order document: the previous document is
// attached, the situation stylesheet and ZAV_BK turn the result into the
// situation title and the back-office record, both go to the host in one
// title command, and the document becomes the previous one. The sender
// thread, test mode and tq3host render all run documents through this one
// unit. Every text is UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/resources.h"
#include "title/ApplyStylesheet.h"
#include "title/DeliveryFilter.h"

// What the pipeline needs from whoever runs it, on the thread that processes
// documents.
class TTitlePipelineOwner : public TStylesheetOwner {
 public:
  // One log line exactly as given (no time stamp).
  virtual void Log(int32_t Level, std::string_view Msg) = 0;
  // A failure the pipeline has handled and goes on from (call inside the
  // catch block): reported with its code and text.
  virtual void ReportFailure(int32_t Code, const std::u16string& Text) = 0;
  // Hands the title command to the host; a failure it raises ends the
  // document.
  virtual void SendCommand(std::string_view Command) = 0;
};

struct TTitles {
  std::string Title;   // the situation title; empty when the situation has none
  std::string Record;  // the back-office record
};

// Used by one thread at a time.
class TTitlePipeline {
 public:
  TTitlePipeline(TTitlePipelineOwner& owner, int32_t dllVersion,
                 ResourceLookup lookup = platform::ModuleResource);

  // The whole processing of one document: the titles (below), sent in a
  // title command, then the document kept as the previous one. Throws when
  // the document (with its previous one) is not well-formed or the command
  // cannot be built or sent; the previous document stays as it was. The
  // document's tree, if any, is used up.
  void ProcessXml(TAcceptedXml& Document);

  // The document with the previous one attached (logged at level 2) and the
  // two texts made from it; nothing is sent or kept. A previous document
  // that breaks the document's XML is reported with code 101 and left out.
  TTitles MakeTitles(TAcceptedXml& Document);

  // Makes `Text` the previous document, as if it had just been processed.
  void SetPrevious(std::string_view Text);

 private:
  // What the stylesheets read: the text and its tree.
  struct TInput {
    std::string Text;
    xml::DocPtr Tree;
    // Tree is the document's own tree, with the previous document's tree
    // attached as `Previous` (none for the first document).
    bool OwnTree = false;
    xmlNode* Previous = nullptr;
  };
  // The document with its previous one attached: as trees when both are of
  // the form that allows it, else as text (then parsed).
  TInput WithPrevious(TAcceptedXml& Document);
  TTitles Transform(TInput& input, int32_t Situation);
  void SendTitles(const TTitles& titles);

  TTitlePipelineOwner& owner_;
  TStylesheetTransformer transformer_;  // holds the cached COMMON block
  // The last document whose processing ran to its end, without its
  // declaration; empty before the first.
  std::string PrevXML;
  // That document's tree, when it can be attached as a tree.
  xml::DocPtr PrevTree;
};
