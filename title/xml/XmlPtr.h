#pragma once
// Ownership of libxml2 and libxslt handles: one deleter per kind.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include <memory>

namespace xml {

struct DocDeleter {
  void operator()(xmlDoc* p) const { xmlFreeDoc(p); }
};
struct CharDeleter {
  void operator()(xmlChar* p) const { xmlFree(p); }
};
struct ParserCtxtDeleter {
  void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
};
struct StylesheetDeleter {
  void operator()(xsltStylesheet* p) const { xsltFreeStylesheet(p); }
};
struct TransformCtxtDeleter {
  void operator()(xsltTransformContext* p) const { xsltFreeTransformContext(p); }
};
struct SecurityPrefsDeleter {
  void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};
// A node that is part of a tree for a while: taken out of it and freed.
struct AttachedNodeDeleter {
  void operator()(xmlNode* p) const {
    xmlUnlinkNode(p);
    xmlFreeNode(p);
  }
};
struct BufferDeleter {
  void operator()(xmlBuffer* p) const { xmlBufferFree(p); }
};
struct XPathCompExprDeleter {
  void operator()(xmlXPathCompExpr* p) const { xmlXPathFreeCompExpr(p); }
};
struct XPathContextDeleter {
  void operator()(xmlXPathContext* p) const { xmlXPathFreeContext(p); }
};
struct XPathObjectDeleter {
  void operator()(xmlXPathObject* p) const { xmlXPathFreeObject(p); }
};

using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;
using CharPtr = std::unique_ptr<xmlChar, CharDeleter>;
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, ParserCtxtDeleter>;
// Owns the document it was compiled from.
using StylesheetPtr = std::unique_ptr<xsltStylesheet, StylesheetDeleter>;
using TransformCtxtPtr = std::unique_ptr<xsltTransformContext, TransformCtxtDeleter>;
using SecurityPrefsPtr = std::unique_ptr<xsltSecurityPrefs, SecurityPrefsDeleter>;
using BufferPtr = std::unique_ptr<xmlBuffer, BufferDeleter>;
using XPathCompExprPtr = std::unique_ptr<xmlXPathCompExpr, XPathCompExprDeleter>;
using XPathContextPtr = std::unique_ptr<xmlXPathContext, XPathContextDeleter>;
using XPathObjectPtr = std::unique_ptr<xmlXPathObject, XPathObjectDeleter>;
// Must end before the tree it is part of.
using AttachedNodePtr = std::unique_ptr<xmlNode, AttachedNodeDeleter>;

}  // namespace xml
