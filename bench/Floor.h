#pragma once
// The cost that libxslt itself sets for one document: what the title
// pipeline cannot avoid doing, and nothing more. Per document: parse the
// order document once; for the situation stylesheet (when there is one) and
// for ZAV_BK: parse the completed stylesheet, compile it, transform,
// serialize the result. The completed texts are made once, up front, since
// completing is plain text work that the pipeline may do however it likes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace bench {

class Floor {
 public:
  // Completes every stylesheet resource of the module with COMMON.
  Floor();

  // Both transformations of one document; returns the bytes of the two
  // serialized results. Throws std::runtime_error when a step fails.
  size_t Process(const std::string& attachedOrder, int32_t situation) const;

  // The same, with the round trips the module's design adds to every
  // transformation: the document parsed anew for each of the two; the
  // stylesheet resource parsed and serialized before it is completed (and
  // completed then, since the serialized text differs from the stored one);
  // the result serialized, parsed again, stamped with title_dll_version and
  // serialized again. Everything in UTF-8, as libxml2 holds it.
  size_t ProcessWithRoundTrips(const std::string& attachedOrder, int32_t situation) const;

  // The completed stylesheet "MODE_<situation>" or "ZAV_BK"; null when the
  // module has no such stylesheet.
  const std::string* Completed(const std::string& name) const;

 private:
  std::map<std::string, std::string> completed_;
  std::map<std::string, std::string_view> resources_;
  std::string_view common_;
};

// The single steps of the floor, for measuring each on its own. Each throws
// std::runtime_error on failure.
struct FloorSteps {
  static void* ParseDocument(const std::string& text);                   // an xmlDoc*
  static void* ParseAndCompile(const std::string& completedStylesheet);  // an xsltStylesheet*
  static void* Transform(void* stylesheet, void* document);              // an xmlDoc*
  static size_t Serialize(void* result, void* stylesheet);
  // A document as libxml2 writes it, declaration included.
  static std::string SerializeDocument(void* document);
  static void FreeDocument(void* document);
  static void FreeStylesheet(void* stylesheet);
};

}  // namespace bench
