#pragma once
// The documents a benchmark feeds the module: the deliveries of a sample
// shift as the cash server sends them, and the order document inside each,
// with the previous one attached as the sender attaches it, for the floor.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct ShiftDocument {
  std::string source;       // the file it came from
  std::u16string delivery;  // the whole XmlTransport text, as handed to OnReceiveXml
  int32_t situation = 0;    // of the order document
  std::string order;        // the order document (UTF-8)
};

// Every *.xml of `folder` in name order whose order document the module
// accepts (an XmlTransport with an order document of a situation other than
// 2 and 17). Throws std::runtime_error when the folder holds none.
std::vector<ShiftDocument> ReadShift(const std::string& folder);

// What the stylesheets read of the order document `order` (UTF-8), delivered
// after `previous` (none: the first document), as the module's title
// pipeline makes it.
std::string AttachedText(const std::string* previous, const std::string& order);
// The same for document `index` of a stream that cycles through `shift`.
std::string AttachedOrder(const std::vector<ShiftDocument>& shift, size_t index);

}  // namespace bench
