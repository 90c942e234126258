#pragma once
// The previous document rides inside the next one, so that the next title can
// show what changed at the station. Texts are UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "title/xml/XmlPtr.h"

// The line rule: the text with "<PrevXML>" prev "</PrevXML>" inserted as its
// third line and every line ended with CR LF (a line ends at CR LF, LF or
// CR). prev keeps its own line breaks. Nothing when the text has fewer than
// two lines.
std::optional<std::string> AttachPrevXmlAsLine(std::string_view text, std::string_view prev);

// The text with "<PrevXML>" prev "</PrevXML>" right after the root element's
// start tag and nothing else changed; an empty-element root "<a .../>" is
// written "<a ...>" followed by the element and "</a>". Throws EXmlError when
// the text has no root start tag to read.
std::string AttachPrevXmlInRoot(std::string_view text, std::string_view prev);

struct TAttachedXml {
  std::string Text;
  xml::DocPtr Doc;      // Text, parsed
  bool InRoot = false;  // the line rule did not fit the document's layout
};
// The document with its previous one attached: by the line rule when that
// gives well-formed XML (the documents of the usual layout, byte for byte as
// always), else inside the root. Throws EXmlError when neither is well-formed
// (a previous document with a document type declaration, say).
TAttachedXml AttachPrevXml(std::string_view text, std::string_view prev);

// Whether the tree of `text` (its root's start tag closing at `rootTagEnd`)
// takes the previous document as AttachPrevXmlAsLine's text does, so that
// AttachPrevTree gives what parsing that text gives: the root's start tag ends
// the second line (the line rule then puts the previous document first in
// the root), the root carries no namespace, and the document has no document
// type declaration. The previous document's tree must have none either, and
// its text must begin with exactly the declaration it loses.
bool TakesPrevTree(std::string_view text, size_t rootTagEnd, const xmlDoc* doc);
// Whether `prev` (parsed from `text`) can be attached as a tree later.
bool IsAttachableTree(std::string_view text, const xmlDoc* prev);

// Inserts into `doc` the element PrevXML holding copies of `prev`'s top-level
// nodes, as the root's first child; returns it. Throws EXmlError (out of
// memory), leaving what it made inside `doc`.
xmlNode* AttachPrevTree(xmlDoc* doc, const xmlDoc* prev);

// A document's own tree, for a while with a copy of the previous document's
// tree in it (AttachPrevTree): the copy goes again before the tree does, or
// when Release hands the tree back.
class TTreeWithPrevious {
 public:
  TTreeWithPrevious() = default;
  explicit TTreeWithPrevious(xml::DocPtr own) : doc_(std::move(own)) {}
  // Attaches `prev`; throws as AttachPrevTree, the tree then freed.
  TTreeWithPrevious(xml::DocPtr own, const xmlDoc* prev);
  TTreeWithPrevious(TTreeWithPrevious&&) = default;
  TTreeWithPrevious& operator=(TTreeWithPrevious&& other) noexcept;
  ~TTreeWithPrevious() { copy_.reset(); }

  const xmlDoc* Doc() const { return doc_.get(); }
  // The document's own tree, the copy taken out of it.
  xml::DocPtr Release() &&;

 private:
  xml::DocPtr doc_;
  xml::AttachedNodePtr copy_;  // inside doc_
};

// The text without its first "<?xml version="1.0" encoding="utf-8"?>", found
// regardless of ASCII letter case; then, a declaration of another form that
// starts the text ("<?xml" and a blank, up to the next "?>") goes as well. A
// byte-order mark (UTF-8) right before a declaration that goes, goes with it.
std::string StripXmlDeclaration(std::string_view text);
