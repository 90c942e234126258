// The stylesheet path on arbitrary order documents: the first byte picks the
// stylesheet (every situation, ZAV_BK, one that does not exist) and test
// mode, the rest is the document as UTF-8. A document that is not
// well-formed is the one failure that may leave ApplyStylesheet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "standart/stdtypes/Exception.h"
#include "title/ApplyStylesheet.h"
#include "title/xml/Declaration.h"

namespace {

const char* const kStylesheets[] = {"Mode_1",  "Mode_2",  "Mode_3",  "Mode_4",  "Mode_5",  "Mode_6",
                                    "Mode_7",  "Mode_8",  "Mode_9",  "Mode_10", "Mode_11", "Mode_12",
                                    "Mode_13", "Mode_14", "Mode_15", "Mode_16", "Mode_20", "Mode_21",
                                    "Mode_22", "ZAV_BK",  "Mode_18"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static TStylesheetTransformer titles(false, 1);
  static TStylesheetTransformer testModeTitles(true, 1);
  TStylesheetTransformer& transformer = (data[0] & 0x80) != 0 ? testModeTitles : titles;
  const char* name = kStylesheets[(data[0] & 0x7f) % (sizeof kStylesheets / sizeof kStylesheets[0])];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    const std::string result = transformer.ApplyStylesheet(name, text).Text;
    if (!result.empty() && !result.starts_with(std::string(xml::kUtf8Declaration) + "\r\n")) std::abort();
  } catch (const EXmlError&) {
  }
  return 0;
}
