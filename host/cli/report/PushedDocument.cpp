/*
 * Drives libxml2's push parser with handlers that stand in front of its own SAX2 tree builder and
 * decide what reaches the tree. The constructor installs the handlers and ties the parser context
 * to the object's State. Feed pushes text in, during which the handlers track the depth, note when
 * the root closes and hold back the elements to skip. Finish ends the parse and hands the tree
 * over, and Error reads the last error the context recorded. The check for UTF-8 runs beside the
 * parser on the same bytes and does not affect its verdict.
 */
#include "host/cli/report/PushedDocument.h"

#include <libxml/SAX2.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace tq3host::report {

namespace {

// The parser prints nothing itself; Error fetches the message from the context. XML_PARSE_NOENT is
// left out, so entity references reach the Reference handler instead of being replaced.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

// The context is created with null user data, in which case libxml2 passes the context itself to
// the handlers. The xmlSAX2 functions they forward to expect the same pointer.
PushedDocument::State& StateOf(void* ctx) {
  return *static_cast<PushedDocument::State*>(static_cast<xmlParserCtxt*>(ctx)->_private);
}

// Nothing goes into the tree outside the root's own or within an element
// kept out of it: the SAX2 handlers add text, references, comments and
// instructions to the element being built, or to the document.
bool Building(void* ctx) {
  const PushedDocument::State& state = StateOf(ctx);
  // Skipping affects only the tree: the parser still reads the skipped text, so an error inside it
  // makes the document ill-formed.
  return state.keepTree && state.skipFrom == 0;
}

void StartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                  int namespaces, const xmlChar** namespaceList, int attributes, int defaulted,
                  const xmlChar** attributeList) {
  PushedDocument::State& state = StateOf(ctx);
  // Counted before the test below, so the root is at depth 1 and its children at 2. The count goes
  // on inside skipped elements and when no tree is kept, since the root's end is found from it.
  ++state.depth;
  // A PrevXML deeper down, or one with a prefix, stays in the tree. The test for 0 keeps the start
  // of a skip from being overwritten, and skipFrom is set before Building is asked, so that the
  // element's own start tag is held back too.
  if (state.skipFrom == 0 && state.depth == 2 && prefix == nullptr &&
      xmlStrcmp(localname, BAD_CAST "PrevXML") == 0)
    state.skipFrom = state.depth;
  if (Building(ctx))
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaces, namespaceList, attributes, defaulted,
                          attributeList);
}

// The order mirrors StartElement. Building is asked while skipFrom is still set, so the end tag of
// a skipped element is not forwarded; the tree builder never saw its start and would close the
// parent instead. With PrevXML at depth 2 and a child at 3, the child's end leaves skipFrom at 2
// and PrevXML's own end clears it.
void EndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  PushedDocument::State& state = StateOf(ctx);
  if (Building(ctx)) xmlSAX2EndElementNs(ctx, localname, prefix, uri);
  if (state.skipFrom == state.depth) state.skipFrom = 0;
  // Depth falls to 0 only at the root's end tag; an empty root such as <a/> gets here as well,
  // since the parser reports an end for it too.
  if (--state.depth == 0) state.closed = true;
}

// The text is not null-terminated, so the length has to go along. One run of text may arrive in
// several calls, which the SAX2 function joins.
void Characters(void* ctx, const xmlChar* text, int length) {
  if (Building(ctx)) xmlSAX2Characters(ctx, text, length);
}

void CdataBlock(void* ctx, const xmlChar* text, int length) {
  if (Building(ctx)) xmlSAX2CDataBlock(ctx, text, length);
}

// The reference is kept as a node of its own, so a reader of the tree has to expect such nodes
// among the text.
void Reference(void* ctx, const xmlChar* name) {
  if (Building(ctx)) xmlSAX2Reference(ctx, name);
}

void Comment(void* ctx, const xmlChar* text) {
  if (Building(ctx)) xmlSAX2Comment(ctx, text);
}

void Instruction(void* ctx, const xmlChar* target, const xmlChar* data) {
  if (Building(ctx)) xmlSAX2ProcessingInstruction(ctx, target, data);
}

}  // namespace

PushedDocument::PushedDocument(bool keepTree) {
  state_.keepTree = keepTree;
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  // Fills the table with libxml2's default SAX2 handlers, and those replaced below must be set
  // after it. The rest, such as the one that starts the document, stay in force, which is why a
  // document exists even when keepTree is false.
  xmlSAXVersion(&sax, 2);
  sax.startElementNs = StartElement;
  sax.endElementNs = EndElement;
  sax.characters = Characters;
  // White space goes the same way as other text, so it is kept in the tree and skipped under the
  // same rule.
  sax.ignorableWhitespace = Characters;
  sax.cdataBlock = CdataBlock;
  sax.reference = Reference;
  sax.comment = Comment;
  sax.processingInstruction = Instruction;
  // libxml2 copies the handler table, so the local one may end with the constructor. No text is
  // passed yet, because the handlers cannot run before _private is set.
  ctxt_.reset(xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr));
  if (!ctxt_) throw std::runtime_error("out of memory creating an XML parser");
  // The log is UTF-8 whatever a document's declaration names.
  xmlCtxtUseOptions(ctxt_.get(), kOptions);
  // The context keeps this address for its whole life, so the object must stay where it is; the
  // deleted copy operations also rule out moves.
  ctxt_->_private = &state_;
}

// Finish clears myDoc when it takes the tree, so what is left here is a tree nobody else owns.
PushedDocument::~PushedDocument() {
  // The parser's context does not own the tree it builds.
  if (ctxt_ && ctxt_->myDoc) xmlFreeDoc(ctxt_->myDoc);
}

// Follows lead and continuation bytes across calls, so a character may be split between two
// pieces: C3 at the end of one leaves 1 byte owed, and A9 at the start of the next brings it back
// to 0. Once notUtf8_ is set it stays set.
void PushedDocument::CheckUtf8(std::string_view text) {
  for (const char ch : text) {
    if (notUtf8_) return;
    const auto c = static_cast<unsigned char>(ch);
    if (continuations_ > 0) {
      notUtf8_ = (c & 0xC0) != 0x80;
      --continuations_;
    } else if (c >= 0x80) {
      // The lead byte tells how many bytes follow. A continuation byte with no lead, C0 and C1
      // (only overlong forms) and F5 upwards (beyond U+10FFFF) give -1, which marks the text as
      // not UTF-8.
      continuations_ = c >= 0xC2 && c <= 0xDF   ? 1
                       : c >= 0xE0 && c <= 0xEF ? 2
                       : c >= 0xF0 && c <= 0xF4 ? 3
                                                : -1;
      notUtf8_ = continuations_ < 0;
    }
  }
}

// The UTF-8 check goes first and covers the whole text, even when the parser stops at an early
// error. An empty text pushes nothing and returns the verdict so far.
bool PushedDocument::Feed(std::string_view text) {
  CheckUtf8(text);
  while (!text.empty()) {
    // xmlParseChunk takes its length as an int, so a longer text is pushed in several pieces; the
    // parser accepts a cut at any byte.
    const size_t piece = std::min(text.size(), static_cast<size_t>(INT_MAX / 2));
    if (xmlParseChunk(ctxt_.get(), text.data(), static_cast<int>(piece), 0) != 0 || !ctxt_->wellFormed)
      return false;
    text.remove_prefix(piece);
  }
  return ctxt_->wellFormed != 0;
}

xml::DocPtr PushedDocument::Finish() {
  // The last argument tells the parser that no more text comes, so an element still open becomes
  // an error here.
  xmlParseChunk(ctxt_.get(), nullptr, 0, 1);
  // The tree passes from the context to doc before the verdict is looked at, so a rejected tree
  // also has an owner, and the destructor does not free it a second time.
  xml::DocPtr doc(ctxt_->myDoc);
  ctxt_->myDoc = nullptr;
  if (!ctxt_->wellFormed || !state_.closed) return nullptr;
  return doc;
}

std::string PushedDocument::Error() const {
  const xmlError* error = xmlCtxtGetLastError(ctxt_.get());
  // The general wording stands in when the context has recorded no error or one without a message.
  if (error == nullptr || error->message == nullptr) return "not well-formed XML";
  // libxml2 ends its messages with a line break, which is trimmed so that the line number can
  // follow on the same line.
  std::string message = error->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message + " (line " + std::to_string(error->line) + " of the text)";
}

}  // namespace tq3host::report
