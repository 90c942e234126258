#pragma once
// Parsing and serializing XML with the settings every text of the title
// service uses: blank-only text nodes are not kept (CDATA sections are),
// nothing is validated, no external entity, DTD or network resource is ever
// loaded, no entity is substituted. Each call passes its own parser options
// and collects its own error messages; nothing process-wide changes. A
// document that declares an external entity is refused; an entity expansion
// that grows out of proportion fails in the parser.
#include <string>
#include <string_view>

#include "title/xml/XmlPtr.h"

namespace xml {

// Parses a text the module holds (UTF-8). It is read as characters: a
// leading byte-order mark is dropped and an encoding named in its XML
// declaration is ignored. Throws EXmlError with the engine's message when the
// text is not well-formed.
DocPtr ParseXmlText(std::string_view text);
// The same, and `rootTagEnd` the index in `text` of the root element's
// start tag's closing ">" (or of the "/" of "/>").
DocPtr ParseXmlText(std::string_view text, size_t& rootTagEnd);

// The root element's start tag in a text read as ParseXmlText reads it.
struct RootStartTag {
  size_t end = 0;      // index of its closing ">", or of the "/" of "/>"
  bool empty = false;  // written as an empty-element tag ("/>")
  std::string name;    // as written, with its prefix
};
// Reads the text only up to the root's start tag: what follows is not
// looked at. Throws EXmlError when no complete root start tag can be read.
RootStartTag FindRootStartTag(std::string_view text);

// Parses bytes decoded as their byte-order mark or XML declaration says,
// UTF-8 when there is neither. Throws EXmlError as ParseXmlText.
DocPtr ParseXmlBytes(std::string_view bytes);

// Parses one text after another for one thread at a time, as ParseXmlText
// and ParseXmlBytes do, but without setting up a parser for each: a parser
// is kept from one text to the next while that leaves nothing behind.
class Parser {
 public:
  DocPtr Text(std::string_view text);
  DocPtr Bytes(std::string_view bytes);

 private:
  ParserCtxtPtr text_;
  ParserCtxtPtr bytes_;
};

// Removes every text node made only of blanks (space, tab, CR, LF) from the
// document's tree. CDATA sections stay whatever they hold.
void RemoveBlankTextNodes(xmlDoc* doc);

// The document as UTF-8 bytes: the XML declaration (naming UTF-8) on its own
// first line, then each top-level node on a line of its own, nothing
// indented. Non-ASCII characters are written as themselves, never as
// character references. Throws EXmlError when the engine cannot serialize.
std::string SerializeXml(xmlDoc* doc);

// One node and its subtree as UTF-8 bytes, without declaration or final line
// break, written as SerializeXml writes it inside a document.
std::string SerializeXmlNode(xmlNode* node);

}  // namespace xml
