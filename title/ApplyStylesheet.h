#pragma once
// The one place where the module runs XSLT: a stylesheet resource, completed
// with the shared template block COMMON, turns a host order document into a
// situation title or the back-office record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/resources.h"
#include "title/xml/XmlDocument.h"
#include "title/xml/XmlPtr.h"

// What the transformation needs from the title service, on the thread that
// processes documents.
class TStylesheetOwner {
 public:
  virtual ~TStylesheetOwner() = default;
  virtual bool TestMode() const = 0;
  // Whether a line of this level would be written; nothing is built for one
  // that would not.
  virtual bool LogEnabled(int32_t Level) const = 0;
  // One time-stamped line (UTF-8).
  virtual void LogMessage(int32_t Level, std::string_view Msg) = 0;
};

// Finds a stylesheet resource by name (ASCII case ignored); the bytes must
// outlive the transformer.
using ResourceLookup = std::function<std::optional<std::string_view>(std::string_view name)>;

// Used by one thread at a time (the thread that processes documents); keeps
// no state between calls but COMMON (its bytes and their text), read on the
// first call that finds its stylesheet.
class TStylesheetTransformer {
 public:
  TStylesheetTransformer(TStylesheetOwner& owner, int32_t dllVersion,
                         ResourceLookup lookup = platform::ModuleResource);

  // The result of transforming the document `Text` (UTF-8) with the
  // stylesheet resource `ResourceName`, as UTF-8: the fixed line <?xml
  // version="1.0" encoding="utf-8"?>, then the result's top-level nodes,
  // every line ended by CR LF. Outside test mode each top-level element
  // carries title_dll_version as its last attribute.
  // Empty text when there is no such resource (nothing logged, Text not
  // parsed), when the transformation gives nothing, or when the stylesheet or
  // the transformation fails (its message logged at level 0).
  // Throws EXmlError when Text is not well-formed or COMMON is missing (the
  // caller reports it).
  std::string ApplyStylesheet(std::string_view ResourceName, std::string_view Text);
  // The same, reading Text from Parsed: when the resource exists and Parsed
  // is empty, Text is parsed into it. The document stays in Parsed for the
  // next transformation of the same text (a transformation only reads it),
  // unless the stylesheet strips whitespace from it; Parsed is then empty.
  std::string ApplyStylesheet(std::string_view ResourceName, std::string_view Text, xml::DocPtr& Parsed);

  // CommonXSL has been read.
  bool CommonLoaded() const { return !CommonXSL.empty(); }

 private:
  TStylesheetOwner& owner_;
  int32_t dllVersion_;
  ResourceLookup lookup_;
  // The bytes of COMMON exactly as stored; empty until first needed.
  std::string CommonXSL;
  // CommonXSL as text (UTF-8), converted once when it is read, since every
  // stylesheet is completed with it.
  std::string CommonText;
  xml::Parser parser_;
};
