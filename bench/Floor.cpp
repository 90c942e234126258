/*
 * Runs the title transformations directly on libxml2 and libxslt, so their cost can be measured
 * without the module. The constructor completes the stylesheet resources with COMMON and files
 * them under lower-case names. Process works from those completed texts, while
 * ProcessWithRoundTrips goes back to the stored resources and completes them again on each call.
 * Both are built from the FloorSteps functions, which pass library objects as void*; the caller
 * owns what it gets and releases it with the matching Free function.
 */
#include "bench/Floor.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

#include "platform/ascii_case.h"
#include "platform/resources.h"
#include "standart/stdtypes/Format.h"

namespace bench {

namespace {

// NOBLANKS drops whitespace-only nodes such as indentation, NONET keeps the parser off the
// network, and the last two silence libxml2's own messages, so a failure shows up as a null
// document.
constexpr int kParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Completed as the module completes it: the one "%s" becomes COMMON.
std::string Complete(std::string_view text, std::string_view common) {
  // FormatStrict takes its arguments as a span of strings, so the view is copied into a string
  // that lives through the call.
  const std::string arg(common);
  const std::optional<std::string> completed = FormatStrict(text, std::span(&arg, 1));
  if (!completed) throw std::runtime_error("a stylesheet does not complete");
  return *completed;
}

// The key of a resource name: resources are found in any ASCII case.
std::string Key(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = platform::AsciiLower(c);
  return key;
}

// A unique_ptr<void> has no default way to delete; this deleter and the next also free the objects
// when a later step throws.
struct DocFree {
  void operator()(void* d) const { FloorSteps::FreeDocument(d); }
};
struct StyleFree {
  void operator()(void* s) const { FloorSteps::FreeStylesheet(s); }
};

}  // namespace

void* FloorSteps::ParseDocument(const std::string& text) {
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kParseOptions);
  if (doc == nullptr) throw std::runtime_error("the order document does not parse");
  return doc;
}

void* FloorSteps::ParseAndCompile(const std::string& completedStylesheet) {
  xmlDoc* doc = static_cast<xmlDoc*>(ParseDocument(completedStylesheet));
  // On success the stylesheet takes over doc and frees it along with itself. On failure doc still
  // belongs to this function, hence the xmlFreeDoc below.
  xsltStylesheet* style = xsltParseStylesheetDoc(doc);
  if (style == nullptr) {
    xmlFreeDoc(doc);
    throw std::runtime_error("the stylesheet does not compile");
  }
  return style;
}

void* FloorSteps::Transform(void* stylesheet, void* document) {
  xmlDoc* result =
      xsltApplyStylesheet(static_cast<xsltStylesheet*>(stylesheet), static_cast<xmlDoc*>(document), nullptr);
  if (result == nullptr) throw std::runtime_error("the transformation failed");
  return result;
}

// Writes the result as the stylesheet's xsl:output asks, unlike SerializeDocument, which writes
// XML in UTF-8. Only the length is kept; a result without nodes gives a null buffer and counts as
// 0 bytes.
size_t FloorSteps::Serialize(void* result, void* stylesheet) {
  xmlChar* bytes = nullptr;
  int length = 0;
  if (xsltSaveResultToString(&bytes, &length, static_cast<xmlDoc*>(result),
                             static_cast<xsltStylesheet*>(stylesheet)) != 0) {
    throw std::runtime_error("the result does not serialize");
  }
  xmlFree(bytes);
  return static_cast<size_t>(length);
}

std::string FloorSteps::SerializeDocument(void* document) {
  xmlChar* bytes = nullptr;
  int length = 0;
  xmlDocDumpMemoryEnc(static_cast<xmlDoc*>(document), &bytes, &length, "UTF-8");
  if (bytes == nullptr) throw std::runtime_error("the document does not serialize");
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  xmlFree(bytes);
  return text;
}

void FloorSteps::FreeDocument(void* document) { xmlFreeDoc(static_cast<xmlDoc*>(document)); }

void FloorSteps::FreeStylesheet(void* stylesheet) {
  xsltFreeStylesheet(static_cast<xsltStylesheet*>(stylesheet));
}

Floor::Floor() {
  const std::optional<std::string_view> common = platform::ModuleResource("COMMON");
  if (!common) throw std::runtime_error("the module has no COMMON");
  common_ = *common;
  for (const platform::ResourceEntry& entry : platform::EmbeddedResources()) {
    // COMMON is the text put into the others. Each remaining resource must complete with it, or
    // the constructor throws.
    if (platform::EqualIgnoringAsciiCase(entry.name, "COMMON")) continue;
    const std::string name = Key(entry.name);
    completed_[name] = Complete(entry.bytes, common_);
    // Like common_, this is a view and not a copy, so the resource bytes must outlive the Floor.
    resources_[name] = entry.bytes;
  }
}

// The name goes through Key as in the constructor, so "MODE_3" is looked up as "mode_3". The
// pointer stays valid as long as the Floor does.
const std::string* Floor::Completed(const std::string& name) const {
  auto it = completed_.find(Key(name));
  return it == completed_.end() ? nullptr : &it->second;
}

size_t Floor::Process(const std::string& attachedOrder, int32_t situation) const {
  std::unique_ptr<void, DocFree> input(FloorSteps::ParseDocument(attachedOrder));
  size_t bytes = 0;
  // Situation 3 runs MODE_3 and then ZAV_BK, both on the one parsed input. A stylesheet the module
  // lacks is skipped and adds no bytes.
  for (const std::string* style : {Completed("MODE_" + std::to_string(situation)), Completed("ZAV_BK")}) {
    if (style == nullptr) continue;
    std::unique_ptr<void, StyleFree> compiled(FloorSteps::ParseAndCompile(*style));
    std::unique_ptr<void, DocFree> result(FloorSteps::Transform(compiled.get(), input.get()));
    bytes += FloorSteps::Serialize(result.get(), compiled.get());
  }
  return bytes;
}

size_t Floor::ProcessWithRoundTrips(const std::string& attachedOrder, int32_t situation) const {
  size_t bytes = 0;
  for (const std::string& name : {"MODE_" + std::to_string(situation), std::string("ZAV_BK")}) {
    auto resource = resources_.find(Key(name));
    if (resource == resources_.end()) continue;
    std::unique_ptr<void, DocFree> input(FloorSteps::ParseDocument(attachedOrder));
    std::unique_ptr<void, DocFree> stored(FloorSteps::ParseDocument(std::string(resource->second)));
    // The stored stylesheet is parsed with "%s" still in it as plain text; COMMON goes in only
    // after serializing, so its markup is first parsed in ParseAndCompile.
    const std::string completed = Complete(FloorSteps::SerializeDocument(stored.get()), common_);
    std::unique_ptr<void, StyleFree> compiled(FloorSteps::ParseAndCompile(completed));
    std::unique_ptr<void, DocFree> result(FloorSteps::Transform(compiled.get(), input.get()));
    // A gate that refuses the document leaves nothing to hand on.
    if (xmlDocGetRootElement(static_cast<xmlDoc*>(result.get())) == nullptr) continue;
    std::unique_ptr<void, DocFree> again(
        FloorSteps::ParseDocument(FloorSteps::SerializeDocument(result.get())));
    xmlNode* root = xmlDocGetRootElement(static_cast<xmlDoc*>(again.get()));
    // The new attribute belongs to the tree and is freed with `again`.
    if (root == nullptr || xmlNewProp(root, BAD_CAST "title_dll_version", BAD_CAST "1") == nullptr) {
      throw std::runtime_error("the result cannot be stamped");
    }
    // Only the final, stamped text counts towards the sum, not the serializations in between.
    bytes += FloorSteps::SerializeDocument(again.get()).size();
  }
  return bytes;
}

}  // namespace bench
