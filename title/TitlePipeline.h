#pragma once
// What becomes of one accepted order document: the previous document is
// attached, the situation stylesheet and ZAV_BK turn the result into the
// situation title and the back-office record, and both go into one title
// command. The pipeline sends nothing, reports nothing and logs nothing: it
// returns the outcome, and its caller (the sender, test mode, tq3host render,
// the benchmarks, the fuzzers) writes the log, reports the failure or sends
// the command. Every text is UTF-8.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"
#include "title/ApplyStylesheet.h"
#include "title/DeliveryFilter.h"
#include "title/PrevXml.h"

struct TTitles {
  std::string Title;   // the situation title; empty when the situation has none
  std::string Record;  // the back-office record
};

// A stylesheet that failed and gave the empty text.
struct TFailedStylesheet {
  std::string Resource;
  std::string Message;
};

// One document's way through the pipeline, in the order the caller logs it.
struct TTitleOutcome {
  // The previous document broke this one's XML: it went on alone. Report it
  // with kDocumentFailedCode (rethrown, it is the failure as caught).
  std::exception_ptr PreviousLeftOut;
  // The previous document went inside the root rather than as the third line.
  bool PreviousInRoot = false;
  // The text the stylesheets read (logged at level 2); empty when the
  // document failed before.
  std::string Document;
  std::vector<TFailedStylesheet> FailedStylesheets;
  TTitles Titles;
  std::string Command;  // the title command for the host
  // The document failed (report it with kDocumentFailedCode; nothing is sent and the
  // previous document stays).
  std::exception_ptr Failure;

 private:
  friend class TTitlePipeline;
  // What becomes the previous document once the command has gone out: the
  // document as delivered and its own tree.
  std::string payload_;
  TTreeWithPrevious own_;
  xml::DocPtr joined_;  // Document parsed, when the previous document went in as text
};

// Used by one thread at a time.
class TTitlePipeline {
 public:
  TTitlePipeline(bool testMode, int32_t dllVersion, ResourceLookup lookup = platform::ModuleResource);

  // The titles and the command of `Document` with the previous document
  // attached. Nothing is kept: once the command has gone out, the caller
  // hands the outcome to KeepAsPrevious.
  TTitleOutcome ProcessXml(TAcceptedXml Document);
  // The outcome's document becomes the previous one; nothing for a failed
  // one.
  void KeepAsPrevious(TTitleOutcome&& outcome);

 private:
  // The document with the previous one attached, as text, its tree in the
  // outcome.
  std::string WithPrevious(TAcceptedXml& Document, TTitleOutcome& outcome);
  std::string Apply(std::string_view resource, const xmlDoc& tree, TTitleOutcome& outcome);

  TStylesheetTransformer transformer_;  // holds the cached COMMON block
  // The last document whose processing ran to its end, without its
  // declaration; empty before the first.
  std::string PrevXML;
  // That document's tree, when it can be attached as a tree.
  xml::DocPtr PrevTree;
};
