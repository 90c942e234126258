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
  TTitlePipeline(TTitlePipelineOwner& owner, int32_t dllVersion, ResourceLookup lookup = platform::ModuleResource);

  // The whole processing of one document: the titles (below), sent in a
  // title command, then the document kept as the previous one. Throws when
  // the document (with its previous one) is not well-formed or the command
  // cannot be built or sent; the previous document stays as it was.
  void ProcessXml(std::string_view Text, int32_t Situation);

  // The document with the previous one attached (logged at level 2) and the
  // two texts made from it; nothing is sent or kept. A previous document
  // that breaks the document's XML is reported with code 101 and left out.
  TTitles MakeTitles(std::string_view Text, int32_t Situation);

  // Makes `Text` the previous document, as if it had just been processed.
  void SetPrevious(std::string_view Text);

 private:
  // The text to transform and, when it had to be parsed to choose it, its
  // document (for the first transformation).
  std::string WithPrevious(std::string_view Text, xml::DocPtr& Parsed);
  void SendTitles(const TTitles& titles);

  TTitlePipelineOwner& owner_;
  TStylesheetTransformer transformer_;  // holds the cached COMMON block
  // The last document whose processing ran to its end, without its
  // declaration; empty before the first.
  std::string PrevXML;
};
