#include "title/xml/XmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>

#include "standart/stdtypes/Exception.h"
#include "title/xml/XmlEngine.h"

namespace xml {

namespace {

// No entity substitution, no DTD loading, no validation, no network. Blanks
// are removed after the parse: the parser's own blank option is a heuristic
// that keeps some of them.
constexpr int kParseOptions = XML_PARSE_NONET;

xmlNode* NextInTree(xmlNode* node, const xmlNode* top, bool descend);

struct SaveCtxtDeleter {
  void operator()(xmlSaveCtxt* p) const { xmlSaveClose(p); }
};

// The parser never loads an external entity, so a reference to one would
// silently read as nothing: a document that declares one is refused instead.
void RefuseExternalEntities(xmlDoc* doc) {
  if (doc->intSubset == nullptr) return;
  for (xmlNode* node = doc->intSubset->children; node != nullptr; node = node->next) {
    if (node->type != XML_ENTITY_DECL) continue;
    const auto* entity = reinterpret_cast<const xmlEntity*>(node);
    if (entity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
        entity->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ||
        entity->etype == XML_EXTERNAL_PARAMETER_ENTITY) {
      throw EXmlError(std::string("the document declares the external entity \"") +
                      reinterpret_cast<const char*>(entity->name) + "\"; external entities are never loaded");
    }
  }
}

// References to internal entities stay references: a value is expanded only
// when it is read, in an attribute after the parser's own expansion guard has
// run. So the expanded size of every reference is added up here, and a
// document that would grow out of proportion when read is refused.
constexpr size_t kMaxExpandedBytes = size_t{1} << 20;
constexpr int kMaxEntityDepth = 40;

class ExpansionMeter {
 public:
  explicit ExpansionMeter(xmlDoc* doc) : doc_(doc) {}

  // The bytes `entity` expands to, at most just above the limit.
  size_t Of(xmlEntity* entity, int depth) {
    if (entity == nullptr || entity->etype != XML_INTERNAL_GENERAL_ENTITY) return 1;
    if (depth > kMaxEntityDepth) return kMaxExpandedBytes + 1;
    if (auto known = sizes_.find(entity); known != sizes_.end()) return known->second;
    const size_t size = OfText(entity->content, depth + 1);
    sizes_.emplace(entity, size);
    return size;
  }

  void Add(size_t bytes) {
    total_ += std::min(bytes, kMaxExpandedBytes + 1);
    if (total_ > kMaxExpandedBytes)
      throw EXmlError("the document's entity references expand to more than " +
                      std::to_string(kMaxExpandedBytes) + " bytes");
  }

 private:
  size_t OfText(const xmlChar* text, int depth) {
    size_t size = 0;
    for (const xmlChar* p = text; p != nullptr && *p != 0 && size <= kMaxExpandedBytes; ++p) {
      const xmlChar* end = *p == '&' ? xmlStrchr(p, ';') : nullptr;
      if (end == nullptr) {
        ++size;
      } else if (p[1] == '#') {
        size += 4;
        p = end;
      } else {
        const std::string name(reinterpret_cast<const char*>(p + 1), static_cast<size_t>(end - p - 1));
        size += Of(xmlGetDocEntity(doc_, BAD_CAST name.c_str()), depth);
        p = end;
      }
    }
    return size;
  }

  xmlDoc* doc_;
  std::map<const xmlEntity*, size_t> sizes_;
  size_t total_ = 0;
};

void RefuseOversizedExpansion(xmlDoc* doc) {
  if (doc->intSubset == nullptr || doc->intSubset->entities == nullptr) return;
  ExpansionMeter meter(doc);
  auto addReferences = [&](xmlNode* list) {
    for (xmlNode* n = list; n != nullptr; n = n->next)
      if (n->type == XML_ENTITY_REF_NODE) meter.Add(meter.Of(xmlGetDocEntity(doc, n->name), 0));
  };
  const auto* top = reinterpret_cast<const xmlNode*>(doc);
  for (xmlNode* node = doc->children; node != nullptr; node = NextInTree(node, top, true)) {
    if (node->type == XML_ENTITY_REF_NODE) meter.Add(meter.Of(xmlGetDocEntity(doc, node->name), 0));
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) addReferences(attr->children);
  }
}

// libxml2 joins a CDATA section to the one right before it; they stay apart
// here, as the document has them (two sections in CUST_DISP are refused).
void KeepCDataSectionsApart(void* ctx, const xmlChar* value, int len) {
  auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
  xmlNode* parent = ctxt->node;
  if (parent == nullptr || parent->last == nullptr || parent->last->type != XML_CDATA_SECTION_NODE) {
    xmlSAX2CDataBlock(ctx, value, len);
    return;
  }
  xmlNode* section = xmlNewCDataBlock(ctxt->myDoc, value, len);
  if (section == nullptr || xmlAddChild(parent, section) == nullptr) {
    xmlFreeNode(section);
    xmlStopParser(ctxt);
  }
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// A context is used again only after a clean parse of a text without a
// document type declaration (a reset leaves some of the entity accounting
// and the attribute defaults such a text brings), and only while its
// dictionary of names stays small.
constexpr int kMaxReusedDictEntries = 20000;

struct RootEndProbe {
  long offset = -1;  // bytes before the parser's position at the first start tag
};

// Builds the tree as usual and notes where the first start tag ends: the
// parser stands on its ">" or "/>".
void NoteRootEndAndBuild(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                         int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                         const xmlChar** attributes) {
  auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
  auto* probe = static_cast<RootEndProbe*>(ctxt->_private);
  if (probe->offset < 0) probe->offset = xmlByteConsumed(ctxt);
  xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                        attributes);
}

// Parses with `ctxt`, made when empty; leaves it empty when it is not to be
// used again. With `probe`, notes where the root's start tag ends (the
// context is then one of this parse alone).
DocPtr Parse(ParserCtxtPtr& ctxt, std::string_view bytes, const char* encoding, int options,
             RootEndProbe* probe = nullptr) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw EXmlError("XML text too large to parse");
  ErrorCollector errors;
  ErrorCapture capture(errors);
  if (!ctxt) {
    ctxt.reset(xmlNewParserCtxt());
    if (!ctxt) throw EXmlError("out of memory creating an XML parser");
    ctxt->sax->cdataBlock = KeepCDataSectionsApart;
  }
  if (probe != nullptr) {
    ctxt->_private = probe;
    ctxt->sax->startElementNs = NoteRootEndAndBuild;
  }
  DocPtr doc(xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                               options));
  const bool wellFormed = doc && ctxt->wellFormed;
  if (!wellFormed || doc->intSubset != nullptr || xmlDictSize(ctxt->dict) > kMaxReusedDictEntries)
    ctxt.reset();
  if (!wellFormed) {
    const std::string message = errors.Message();
    throw EXmlError(message.empty() ? std::string("not well-formed XML") : message);
  }
  RefuseExternalEntities(doc.get());
  RefuseOversizedExpansion(doc.get());
  RemoveBlankTextNodes(doc.get());
  return doc;
}

DocPtr ParseText(ParserCtxtPtr& ctxt, std::string_view text) {
  return Parse(ctxt, WithoutByteOrderMark(text), "UTF-8", kParseOptions | XML_PARSE_IGNORE_ENC);
}

DocPtr ParseBytes(ParserCtxtPtr& ctxt, std::string_view bytes) {
  return Parse(ctxt, bytes, nullptr, kParseOptions);
}

struct RootTagProbe {
  bool found = false;
  long offset = 0;  // bytes before the parser's position
  std::string name;
};

// Called for the first start tag only: the parser stands on its ">" or "/>".
// Notes where that is and stops the parse, which has read all it needs.
void NoteRootStartTag(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar*, int,
                      const xmlChar**, int, int, const xmlChar**) {
  auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
  auto* probe = static_cast<RootTagProbe*>(ctxt->_private);
  try {
    probe->name = reinterpret_cast<const char*>(localname);
    if (prefix != nullptr) probe->name = reinterpret_cast<const char*>(prefix) + (":" + probe->name);
    probe->offset = xmlByteConsumed(ctxt);
    probe->found = true;
  } catch (...) {
    // Out of memory: no exception may cross the parser; the tag stays unfound.
  }
  xmlStopParser(ctxt);
}

bool IsBlank(const xmlChar* text) {
  if (text == nullptr) return true;
  for (; *text != 0; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

// The node after `node` in document order; into its children only when
// `descend` and it is an element (an entity reference's children belong to
// the entity's declaration).
xmlNode* NextInTree(xmlNode* node, const xmlNode* top, bool descend) {
  if (descend && node->type == XML_ELEMENT_NODE && node->children != nullptr) return node->children;
  while (node != nullptr && node != top) {
    if (node->next != nullptr) return node->next;
    node = node->parent;
  }
  return nullptr;
}

}  // namespace

DocPtr ParseXmlText(std::string_view text) {
  ParserCtxtPtr ctxt;
  return ParseText(ctxt, text);
}

DocPtr ParseXmlText(std::string_view text, size_t& rootTagEnd) {
  const std::string_view body = WithoutByteOrderMark(text);
  ParserCtxtPtr ctxt;
  RootEndProbe probe;
  DocPtr doc = Parse(ctxt, body, "UTF-8", kParseOptions | XML_PARSE_IGNORE_ENC, &probe);
  if (probe.offset < 0 || static_cast<size_t>(probe.offset) >= body.size())
    throw EXmlError("the end of the root element's start tag cannot be found");
  rootTagEnd = text.size() - body.size() + static_cast<size_t>(probe.offset);
  return doc;
}

RootStartTag FindRootStartTag(std::string_view text) {
  const size_t bom = text.size() - WithoutByteOrderMark(text).size();
  const std::string_view utf8 = text.substr(bom);
  if (utf8.size() > static_cast<size_t>(INT_MAX)) throw EXmlError("XML text too large to parse");
  ErrorCollector errors;
  ErrorCapture capture(errors);
  ParserCtxtPtr ctxt(xmlNewParserCtxt());
  if (!ctxt) throw EXmlError("out of memory creating an XML parser");
  RootTagProbe probe;
  ctxt->_private = &probe;
  ctxt->sax->startElementNs = NoteRootStartTag;
  const DocPtr partial(xmlCtxtReadMemory(ctxt.get(), utf8.data(), static_cast<int>(utf8.size()), nullptr,
                                         "UTF-8", kParseOptions | XML_PARSE_IGNORE_ENC));
  if (!probe.found || probe.offset < 0 || static_cast<size_t>(probe.offset) > utf8.size()) {
    const std::string message = errors.Message();
    throw EXmlError("no root start tag can be read" + (message.empty() ? std::string() : ": " + message));
  }
  RootStartTag tag;
  tag.end = bom + static_cast<size_t>(probe.offset);
  // The parser also reports a tag that the text ends in the middle of.
  const std::string_view close = text.substr(tag.end, 2);
  tag.empty = close == "/>";
  if (!tag.empty && !close.starts_with('>')) throw EXmlError("the root element's start tag is not complete");
  tag.name = std::move(probe.name);
  return tag;
}

DocPtr ParseXmlBytes(std::string_view bytes) {
  ParserCtxtPtr ctxt;
  return ParseBytes(ctxt, bytes);
}

DocPtr Parser::Text(std::string_view text) { return ParseText(text_, text); }

DocPtr Parser::Bytes(std::string_view bytes) { return ParseBytes(bytes_, bytes); }

void RemoveBlankTextNodes(xmlDoc* doc) {
  const auto* top = reinterpret_cast<const xmlNode*>(doc);
  xmlNode* node = doc->children;
  while (node != nullptr) {
    if (node->type == XML_TEXT_NODE && IsBlank(node->content)) {
      xmlNode* next = NextInTree(node, top, false);
      xmlUnlinkNode(node);
      xmlFreeNode(node);
      node = next;
    } else {
      node = NextInTree(node, top, true);
    }
  }
}

std::string SerializeXml(xmlDoc* doc) {
  xmlChar* mem = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
  CharPtr owned(mem);
  if (!owned || size < 0) throw EXmlError("the XML document could not be serialized");
  return std::string(reinterpret_cast<const char*>(owned.get()), static_cast<size_t>(size));
}

std::string SerializeXmlNode(xmlNode* node) {
  BufferPtr buffer(xmlBufferCreate());
  if (!buffer) throw EXmlError("out of memory serializing XML");
  {
    std::unique_ptr<xmlSaveCtxt, SaveCtxtDeleter> save(
        xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL));
    if (!save || xmlSaveTree(save.get(), node) < 0) throw EXmlError("the XML node could not be serialized");
  }
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace xml
