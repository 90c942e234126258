// The title pipeline on arbitrary order documents, as the sender runs it.
// The first byte chooses: bits 0 to 5 the situation (every one with a
// stylesheet, and 18, which has none; ZAV_BK runs for every document), bit 7
// test mode, bit 6 a previous document: then the bytes up to the first NUL
// are processed first and kept as the previous one. The rest is the
// document as UTF-8. The pipeline never throws: a failure is its outcome.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "standart/stdtypes/XmlDeclaration.h"
#include "title/TitlePipeline.h"

namespace {

const int32_t kSituations[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 18};

// A title or record is empty or begins with the fixed declaration line.
void CheckText(const std::string& text) {
  if (!text.empty() && !text.starts_with(std::string(xml::kUtf8Declaration) + "\r\n")) std::abort();
}

TTitleOutcome Process(TTitlePipeline& pipeline, std::string_view text, int32_t situation) {
  TAcceptedXml document;
  document.Payload = text;
  document.Situation = situation;
  TTitleOutcome outcome = pipeline.ProcessXml(std::move(document));
  if (outcome.Failure) {
    if (!outcome.Command.empty()) std::abort();
    return outcome;
  }
  CheckText(outcome.Titles.Title);
  CheckText(outcome.Titles.Record);
  if (!outcome.Command.starts_with("<TQ3CMD") || !outcome.Command.ends_with("</TQ3CMD>")) std::abort();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t situation = kSituations[(data[0] & 0x3f) % (sizeof kSituations / sizeof kSituations[0])];
  TTitlePipeline pipeline((data[0] & 0x80) != 0, 1);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 0x40) != 0) {
    const size_t end = text.find('\0');
    if (end != std::string_view::npos) {
      pipeline.KeepAsPrevious(Process(pipeline, text.substr(0, end), situation));
      text.remove_prefix(end + 1);
    }
  }
  Process(pipeline, text, situation);
  return 0;
}
