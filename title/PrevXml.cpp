/*
 * Puts a previous document into the next one as a PrevXML element, by splicing text or by copying
 * nodes between parsed trees. The text path tries the line layout first and parses it; if that
 * fails, the element goes right after the root's start tag. The tree path spares that parse, with
 * TakesPrevTree judging the receiving document and IsAttachableTree the attached one.
 * StripXmlDeclaration readies a text for standing inside another.
 */
#include "title/PrevXml.h"

#include <libxml/tree.h>

#include <algorithm>

#include "platform/ascii_case.h"
#include "standart/stdtypes/Exception.h"
#include "standart/stdtypes/XmlDeclaration.h"
#include "title/xml/Lines.h"
#include "title/xml/XmlDocument.h"

namespace {

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kOpen = "<PrevXML>";
constexpr std::string_view kClose = "</PrevXML>";

// The first CR or LF from `from` on; the text's size when there is none.
size_t FindLineBreak(std::string_view text, size_t from) {
  // The start is clamped to the size, so an offset past the end gives the size and not an invalid
  // iterator.
  const auto it = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())),
                               text.end(), [](char c) { return c == '\r' || c == '\n'; });
  return static_cast<size_t>(it - text.begin());
}

void AppendPrevXmlElement(std::string_view prev, std::string& out) {
  out += kOpen;
  out += prev;
  out += kClose;
}

}  // namespace

std::optional<std::string> AttachPrevXmlAsLine(std::string_view text, std::string_view prev) {
  const std::vector<std::string_view> lines = xml::SplitLines(text);
  if (lines.size() < 2) return std::nullopt;
  std::string out;
  // Room for the text, the element and a CR LF after each line, the inserted one included, so the
  // appends below need not reallocate.
  out.reserve(text.size() + prev.size() + kOpen.size() + kClose.size() + 2 * lines.size() + 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 2) {
      AppendPrevXmlElement(prev, out);
      out += "\r\n";
    }
    out += lines[i];
    out += "\r\n";
  }
  // With exactly two lines the loop never reaches index 2, so the element is appended here. If the
  // root closes on the second line, that puts it outside the root, and AttachPrevXml falls back to
  // the root rule.
  if (lines.size() == 2) {
    AppendPrevXmlElement(prev, out);
    out += "\r\n";
  }
  return out;
}

std::string AttachPrevXmlInRoot(std::string_view text, std::string_view prev) {
  const xml::RootStartTag tag = xml::FindRootStartTag(text);
  std::string out(text.substr(0, tag.end));
  out += '>';
  AppendPrevXmlElement(prev, out);
  // For an empty-element root tag.end is the slash, otherwise the closing bracket. "<a/>" has end
  // 2: "<a" is kept, ">", the element and "</a>" follow, and the rest resumes at 4, past "/>".
  if (tag.empty) {
    out += "</" + tag.name + ">";
    out += text.substr(tag.end + 2);
  } else {
    out += text.substr(tag.end + 1);
  }
  return out;
}

TAttachedXml AttachPrevXml(std::string_view text, std::string_view prev) {
  if (std::optional<std::string> asLine = AttachPrevXmlAsLine(text, prev)) {
    try {
      xml::DocPtr doc = xml::ParseXmlText(*asLine);
      return {std::move(*asLine), std::move(doc), false};
    } catch (const EXmlError&) {
      // The line landed outside the root or inside a tag: the layout differs.
    }
  }
  std::string inRoot = AttachPrevXmlInRoot(text, prev);
  xml::DocPtr doc = xml::ParseXmlText(inRoot);
  return {std::move(inRoot), std::move(doc), true};
}

// A default namespace on the root would also cover a PrevXML parsed from text, but not the node
// AttachPrevTree makes without one, hence the namespace tests. Example with CR LF: a 38-byte
// declaration breaks at 38, the second line starts at 40, "<a>" closes at 42 and the second break
// is 43, so 42 + 1 matches. An empty-element root fails, since its offset is at the slash.
bool TakesPrevTree(std::string_view text, size_t rootTagEnd, const xmlDoc* doc) {
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr || root->ns != nullptr || root->nsDef != nullptr || doc->intSubset != nullptr)
    return false;
  const size_t firstBreak = FindLineBreak(text, 0);
  if (firstBreak == text.size()) return false;
  const size_t secondLine = firstBreak + (text.compare(firstBreak, 2, "\r\n") == 0 ? 2 : 1);
  const size_t secondBreak = FindLineBreak(text, secondLine);
  return secondBreak < text.size() && rootTagEnd + 1 == secondBreak && text[rootTagEnd] == '>';
}

// The match is exact and at offset 0, so a byte-order mark or other letter case in the declaration
// rules the tree out.
bool IsAttachableTree(std::string_view text, const xmlDoc* prev) {
  return text.starts_with(xml::kUtf8Declaration) && prev->intSubset == nullptr &&
         xmlDocGetRootElement(prev) != nullptr;
}

xmlNode* AttachPrevTree(xmlDoc* doc, const xmlDoc* prev) {
  xmlNode* root = xmlDocGetRootElement(doc);
  xmlNode* element = xmlNewDocNode(doc, nullptr, BAD_CAST "PrevXML", nullptr);
  if (element == nullptr) throw EXmlError("out of memory attaching the previous document");
  // Once linked, the element belongs to doc and is freed with it; until then a failure has to free
  // it here. The same holds for each copy below.
  if (root->children != nullptr ? xmlAddPrevSibling(root->children, element) == nullptr
                                : xmlAddChild(root, element) == nullptr) {
    xmlFreeNode(element);
    throw EXmlError("out of memory attaching the previous document");
  }
  // A document's top level holds no text, so nothing merges here.
  for (const xmlNode* node = prev->children; node != nullptr; node = node->next) {
    xmlNode* copy = xmlDocCopyNode(const_cast<xmlNode*>(node), doc, 1);
    if (copy == nullptr || xmlAddChild(element, copy) == nullptr) {
      xmlFreeNode(copy);
      throw EXmlError("out of memory attaching the previous document");
    }
  }
  return element;
}

TTreeWithPrevious::TTreeWithPrevious(xml::DocPtr own, const xmlDoc* prev) : doc_(std::move(own)) {
  copy_.reset(AttachPrevTree(doc_.get(), prev));
}

// The old copy must go before doc_ is replaced: it lies inside the old tree, and freeing that tree
// first would leave copy_ dangling.
TTreeWithPrevious& TTreeWithPrevious::operator=(TTreeWithPrevious&& other) noexcept {
  copy_.reset();
  doc_ = std::move(other.doc_);
  copy_ = std::move(other.copy_);
  return *this;
}

xml::DocPtr TTreeWithPrevious::Release() && {
  copy_.reset();
  return std::move(doc_);
}

std::string StripXmlDeclaration(std::string_view text) {
  const size_t found = platform::FindIgnoringAsciiCase(text, xml::kUtf8Declaration);
  std::string out(text);
  // A byte-order mark belongs to the declaration it stands before: inside
  // PrevXML it would leave the declaration behind it or be a stray character.
  const size_t mark = out.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  if (found != std::string_view::npos) {
    // With a 3-byte mark and the declaration found at 3, the erase runs from 0 to 41. Found
    // further in, it takes the declaration alone and leaves what precedes it.
    const size_t from = found == mark ? 0 : found;
    out.erase(from, found + xml::kUtf8Declaration.size() - from);
  }
  // Any other declaration would stand inside PrevXML, where none is allowed.
  static constexpr std::string_view kStart = "<?xml";
  // Measured again, because the first removal may have taken the mark along.
  const size_t start = out.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  // The blank after "<?xml" keeps instructions such as "<?xml-stylesheet" from being taken for a
  // declaration.
  if (out.compare(start, kStart.size(), kStart) == 0 && out.size() > start + kStart.size() &&
      IsXmlBlank(out[start + kStart.size()])) {
    const size_t end = out.find("?>", start + kStart.size());
    if (end != std::string::npos) out.erase(0, end + 2);
  }
  return out;
}
