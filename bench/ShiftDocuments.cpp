/*
 * Turns a folder of deliveries into a shift and builds, for any position in a stream that cycles
 * through it, the order text with its predecessor.
 */
#include "bench/ShiftDocuments.h"

#include <filesystem>
#include <stdexcept>

#include "host/cli/Deliveries.h"
#include "platform/codepage.h"
#include "title/PrevXml.h"
#include "title/xml/Lines.h"

namespace bench {

std::vector<ShiftDocument> ReadShift(const std::string& folder) {
  std::vector<ShiftDocument> shift;
  for (const tq3host::Delivery& d : tq3host::ReadDeliveries({folder})) {
    if (!d.expectsCommand) continue;
    int32_t situation = 0;
    try {
      situation = std::stoi(d.situation);
    } catch (const std::exception&) {
      // Text that is no number, or one too large for int, counts as situation 0 instead of ending
      // the read.
      situation = 0;
    }
    shift.push_back({std::filesystem::path(d.source).filename().string(), platform::Utf8ToUtf16(d.text),
                     situation, d.order});
  }
  if (shift.empty()) throw std::runtime_error("no accepted delivery in " + folder);
  return shift;
}

// The order document with its predecessor attached, as the sender attaches it.
std::string AttachedOrder(const std::vector<ShiftDocument>& shift, size_t index) {
  // The shift must not be empty, as the index is taken modulo its size. With 3 documents, index 3
  // is document 0 again, now with document 2 attached.
  const std::string& text = shift[index % shift.size()].order;
  if (index == 0) return xml::JoinLinesCrLf(text);
  return AttachPrevXml(text, StripXmlDeclaration(shift[(index - 1) % shift.size()].order)).Text;
}

}  // namespace bench
