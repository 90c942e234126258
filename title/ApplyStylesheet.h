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

// What a transformation gave: the text, or the failure of the stylesheet or
// of the transformation, which the caller logs.
struct TStylesheetResult {
  std::string Text;
  std::string Failure;  // empty unless the stylesheet or the transformation failed
};

// Finds a stylesheet resource by name (ASCII case ignored); the bytes must
// outlive the transformer.
using ResourceLookup = std::function<std::optional<std::string_view>(std::string_view name)>;

// Used by one thread at a time (the thread that processes documents); keeps
// no state between calls but COMMON (its bytes and their text), read on the
// first call that finds its stylesheet.
class TStylesheetTransformer {
 public:
  // In test mode the results carry no version stamp.
  TStylesheetTransformer(bool testMode, int32_t dllVersion, ResourceLookup lookup = platform::ModuleResource);

  // The result of transforming the document `Text` (UTF-8) with the
  // stylesheet resource `ResourceName`, as UTF-8: the fixed line <?xml
  // version="1.0" encoding="utf-8"?>, then the result's top-level nodes,
  // every line ended by CR LF. Outside test mode each top-level element
  // carries title_dll_version as its last attribute.
  // Empty text when there is no such resource (Text not parsed), when the
  // transformation gives nothing, or when the stylesheet or the
  // transformation fails (then with its message as Failure).
  // Throws EXmlError when Text is not well-formed or COMMON is missing (the
  // caller reports it).
  TStylesheetResult ApplyStylesheet(std::string_view ResourceName, std::string_view Text);
  // The same for the document already parsed; the tree is only read (a
  // stylesheet that strips whitespace works on a copy).
  TStylesheetResult ApplyStylesheet(std::string_view ResourceName, const xmlDoc& Parsed);

  // CommonXSL has been read.
  bool CommonLoaded() const { return !CommonXSL.empty(); }

 private:
  bool testMode_;
  int32_t dllVersion_;
  ResourceLookup lookup_;
  // The bytes of COMMON exactly as stored; empty until first needed.
  std::string CommonXSL;
  // CommonXSL as text (UTF-8), converted once when it is read, since every
  // stylesheet is completed with it.
  std::string CommonText;
  xml::Parser parser_;

  TStylesheetResult Apply(std::string_view resource, const xmlDoc& Parsed);
};
