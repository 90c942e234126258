#include "host/cli/report/PushedDocument.h"

#include <libxml/SAX2.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace tq3host::report {

namespace {

constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

void StartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                  int namespaces, const xmlChar** namespaceList, int attributes, int defaulted,
                  const xmlChar** attributeList) {
  auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
  ++static_cast<PushedDocument::State*>(ctxt->_private)->depth;
  xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaces, namespaceList, attributes, defaulted,
                        attributeList);
}

void EndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
  xmlSAX2EndElementNs(ctx, localname, prefix, uri);
  auto* state = static_cast<PushedDocument::State*>(ctxt->_private);
  if (--state->depth == 0) state->closed = true;
}

}  // namespace

PushedDocument::PushedDocument() {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  xmlSAXVersion(&sax, 2);
  sax.startElementNs = StartElement;
  sax.endElementNs = EndElement;
  ctxt_.reset(xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr));
  if (!ctxt_) throw std::runtime_error("out of memory creating an XML parser");
  // The log is UTF-8 whatever a document's declaration names.
  xmlCtxtUseOptions(ctxt_.get(), kOptions);
  ctxt_->_private = &state_;
}

PushedDocument::~PushedDocument() {
  // The parser's context does not own the tree it builds.
  if (ctxt_ && ctxt_->myDoc) xmlFreeDoc(ctxt_->myDoc);
}

void PushedDocument::CheckUtf8(std::string_view text) {
  for (const char ch : text) {
    if (notUtf8_) return;
    const auto c = static_cast<unsigned char>(ch);
    if (continuations_ > 0) {
      notUtf8_ = (c & 0xC0) != 0x80;
      --continuations_;
    } else if (c >= 0x80) {
      continuations_ = c >= 0xC2 && c <= 0xDF   ? 1
                       : c >= 0xE0 && c <= 0xEF ? 2
                       : c >= 0xF0 && c <= 0xF4 ? 3
                                                : -1;
      notUtf8_ = continuations_ < 0;
    }
  }
}

bool PushedDocument::Feed(std::string_view text) {
  CheckUtf8(text);
  while (!text.empty()) {
    const size_t piece = std::min(text.size(), static_cast<size_t>(INT_MAX / 2));
    if (xmlParseChunk(ctxt_.get(), text.data(), static_cast<int>(piece), 0) != 0 || !ctxt_->wellFormed)
      return false;
    text.remove_prefix(piece);
  }
  return ctxt_->wellFormed != 0;
}

xml::DocPtr PushedDocument::Finish() {
  xmlParseChunk(ctxt_.get(), nullptr, 0, 1);
  xml::DocPtr doc(ctxt_->myDoc);
  ctxt_->myDoc = nullptr;
  if (!ctxt_->wellFormed || !state_.closed) return nullptr;
  return doc;
}

std::string PushedDocument::Error() const {
  const xmlError* error = xmlCtxtGetLastError(ctxt_.get());
  if (error == nullptr || error->message == nullptr) return "not well-formed XML";
  std::string message = error->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message + " (line " + std::to_string(error->line) + " of the text)";
}

}  // namespace tq3host::report
