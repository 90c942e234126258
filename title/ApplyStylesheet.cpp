#include "title/ApplyStylesheet.h"

#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <span>

#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"
#include "standart/stdtypes/Format.h"
#include "standart/stdtypes/XmlDeclaration.h"
#include "title/xml/Lines.h"
#include "title/xml/XmlDocument.h"
#include "title/xml/XmlEngine.h"
#include "title/xml/XmlPtr.h"

namespace {

const xmlChar* const kVersionAttribute = BAD_CAST "title_dll_version";

// Compiles the completed stylesheet; takes the document over.
xml::StylesheetPtr Compile(xml::DocPtr doc) {
  xml::ErrorCollector errors;
  xml::ErrorCapture capture(errors);
  xml::StylesheetPtr style(xsltParseStylesheetDoc(doc.get()));
  if (style) doc.release();  // the stylesheet owns it now, errors or not
  if (!style || style->errors > 0) {
    const std::string message = errors.Message();
    throw EXmlError("the stylesheet does not compile" + (message.empty() ? std::string() : ": " + message));
  }
  return style;
}

bool StripsSpace(xsltStylesheet* style) {
  for (; style != nullptr; style = xsltNextImport(style))
    if (style->stripSpaces != nullptr) return true;
  return false;
}

// Applies `style` to `input` with a context that may read and write neither
// files nor the network; libxslt's template depth limit stays in force. A
// stylesheet that strips whitespace changes the document it reads, so it
// reads a copy.
xml::DocPtr Transform(xsltStylesheet* style, const xmlDoc& input) {
  xml::ErrorCollector errors;
  xml::DocPtr result;
  bool failed = false;
  {
    xml::ErrorCapture capture(errors);
    xml::SecurityPrefsPtr prefs(xsltNewSecurityPrefs());
    if (!prefs) throw EXmlError("out of memory creating the transformation");
    for (xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
      xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
    }
    // libxslt takes the document as changeable; only a stripping stylesheet
    // changes it, and that one gets the copy.
    xmlDoc* read = const_cast<xmlDoc*>(&input);
    xml::DocPtr copy;
    if (StripsSpace(style)) {
      copy.reset(xmlCopyDoc(read, 1));
      if (!copy) throw EXmlError("out of memory copying the document");
      read = copy.get();
    }
    xml::TransformCtxtPtr ctxt(xsltNewTransformContext(style, read));
    if (!ctxt || xsltSetCtxtSecurityPrefs(prefs.get(), ctxt.get()) != 0) {
      throw EXmlError("out of memory creating the transformation");
    }
    xsltSetTransformErrorFunc(ctxt.get(), &errors, xml::CollectGenericError);
    // No stylesheet has a template for the document node, so starting there
    // is starting at the root element.
    result.reset(xsltApplyStylesheetUser(style, read, nullptr, nullptr, nullptr, ctxt.get()));
    failed = !result || ctxt->state != XSLT_STATE_OK;
  }
  if (failed) {
    const std::string message = errors.Message();
    throw EXmlError("the transformation failed" + (message.empty() ? std::string() : ": " + message));
  }
  return result;
}

// One top-level element of the result: serialized, parsed again, stamped,
// serialized; the lines after the declaration. An element that is the
// result's only node is serialized with its document, which writes it
// exactly as a document of its own would.
void AppendElementLines(xml::Parser& parser, xmlDoc* result, xmlNode* element, const std::string* version,
                        std::string& out) {
  xml::DocPtr single;
  xmlDoc* source = result;
  if (element->prev != nullptr || element->next != nullptr) {
    single.reset(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* copy = single ? xmlDocCopyNode(element, single.get(), 1) : nullptr;
    if (copy == nullptr) throw EXmlError("out of memory copying the transformation result");
    xmlDocSetRootElement(single.get(), copy);
    source = single.get();
  }
  xml::DocPtr reparsed = parser.Bytes(xml::SerializeXml(source));
  if (version != nullptr) {
    xmlNode* root = xmlDocGetRootElement(reparsed.get());
    // Removed first, so that the stamp is always the last attribute.
    if (xmlAttr* old = xmlHasNsProp(root, kVersionAttribute, nullptr)) xmlRemoveProp(old);
    if (xmlNewProp(root, kVersionAttribute, BAD_CAST version->c_str()) == nullptr) {
      throw EXmlError("out of memory stamping the transformation result");
    }
  }
  xml::AppendLinesCrLf(xml::SerializeXml(reparsed.get()), 1, out);
}

// The text handed on: the fixed declaration line, then every top-level node
// of the result on lines of its own (several elements may come from one
// stylesheet; each keeps its place and gets its own stamp).
std::string PostProcess(xml::Parser& parser, xmlDoc* result, const std::string* version) {
  std::string out(xml::kUtf8Declaration);
  out += "\r\n";
  bool element = false;
  for (xmlNode* node = result->children; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) {
      element = true;
      AppendElementLines(parser, result, node, version, out);
    } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      throw EXmlError("the transformation result holds text outside an element");
    } else {
      xml::AppendLinesCrLf(xml::SerializeXmlNode(node), 0, out);
    }
  }
  if (!element) throw EXmlError("the transformation result holds no element");
  return out;
}

}  // namespace

TStylesheetTransformer::TStylesheetTransformer(bool testMode, int32_t dllVersion, ResourceLookup lookup)
    : testMode_(testMode), dllVersion_(dllVersion), lookup_(std::move(lookup)) {
  xml::InitXmlEngine();
}

TStylesheetResult TStylesheetTransformer::ApplyStylesheet(std::string_view ResourceName,
                                                          std::string_view Text) {
  const std::optional<std::string_view> resource = lookup_(ResourceName);
  if (!resource) return {};
  const xml::DocPtr parsed = parser_.Text(Text);
  return Apply(*resource, *parsed);
}

TStylesheetResult TStylesheetTransformer::ApplyStylesheet(std::string_view ResourceName,
                                                          const xmlDoc& Parsed) {
  const std::optional<std::string_view> resource = lookup_(ResourceName);
  if (!resource) return {};
  return Apply(*resource, Parsed);
}

TStylesheetResult TStylesheetTransformer::Apply(std::string_view resource, const xmlDoc& Parsed) {
  if (CommonXSL.empty()) {
    const std::optional<std::string_view> common = lookup_("COMMON");
    if (!common) throw EXmlError("the stylesheet resource COMMON is missing");
    CommonXSL.assign(*common);
    CommonText = platform::Utf16ToUtf8(platform::AnsiToUtf16(CommonXSL));
  }
  try {
    // The stylesheet is parsed before it is completed, so it must be
    // well-formed on its own; character references are characters by the time
    // the text is completed. The text is completed as UTF-8: the serializer
    // writes UTF-8 and declares it, and "%" is never part of a longer
    // sequence, so it is the text the characters would give.
    xml::DocPtr parsed = parser_.Bytes(resource);
    const std::optional<std::string> completed =
        FormatStrict(xml::SerializeXml(parsed.get()), std::span(&CommonText, 1));
    if (!completed) throw EXmlError("the stylesheet holds a \"%\" other than one \"%s\" or a doubled \"%%\"");
    xml::StylesheetPtr style = Compile(parser_.Bytes(*completed));
    xml::DocPtr result = Transform(style.get(), Parsed);
    // The result is read with the same settings as every other text: blank
    // text alone is no content.
    xml::RemoveBlankTextNodes(result.get());
    if (result->children == nullptr) return {};
    const std::string version = std::to_string(dllVersion_);
    return {PostProcess(parser_, result.get(), testMode_ ? nullptr : &version), {}};
  } catch (const std::exception& e) {
    return {{}, e.what()};
  }
}
