#pragma once
// Runs one embedded stylesheet over a host order document the way the title
// service does, and hands back the result as UTF-8 for exact comparison.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "title/ApplyStylesheet.h"

namespace stylesheet_test {

// The title or record for `document` (UTF-8 text of the order document),
// without the version stamp; "" when the stylesheet writes nothing.
inline std::string Render(std::string_view resource, std::string_view document, bool testMode = true) {
  TStylesheetTransformer transformer(testMode, 1);
  TStylesheetResult result = transformer.ApplyStylesheet(resource, document);
  if (!result.Failure.empty()) ADD_FAILURE() << resource << " failed: " << result.Failure;
  return std::move(result.Text);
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
