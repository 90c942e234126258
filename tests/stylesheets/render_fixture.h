#pragma once
// Runs one embedded stylesheet over a host order document the way the title
// service does, and hands back the result as UTF-8 for exact comparison.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "title/ApplyStylesheet.h"

namespace stylesheet_test {

class RenderOwner : public TStylesheetOwner {
 public:
  explicit RenderOwner(bool testMode) : testMode_(testMode) {}
  bool TestMode() const override { return testMode_; }
  bool LogEnabled(int32_t) const override { return true; }
  void LogMessage(int32_t Level, std::string_view Msg) override { logged.emplace_back(Level, Msg); }
  std::vector<std::pair<int32_t, std::string>> logged;

 private:
  bool testMode_;
};

// The title or record for `document` (UTF-8 text of the order document),
// without the version stamp; "" when the stylesheet writes nothing.
inline std::string Render(std::string_view resource, std::string_view document, bool testMode = true) {
  RenderOwner owner(testMode);
  TStylesheetTransformer transformer(owner, 1);
  const std::string result = transformer.ApplyStylesheet(resource, document);
  for (const auto& [level, message] : owner.logged)
    ADD_FAILURE() << "logged at level " << level << ": " << message;
  return result;
}

// A result as the video system receives it: the fixed declaration line, then
// the element lines, each line ended by CR LF.
inline std::string Titled(std::string_view body) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  out += body;
  out += "\r\n";
  return out;
}

}  // namespace stylesheet_test
