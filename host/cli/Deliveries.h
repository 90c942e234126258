#pragma once
// What the substitute host delivers: "XmlTransport" documents read from
// files, with bare order documents wrapped the way the cash server wraps them.
#include <filesystem>
#include <string>
#include <vector>

namespace tq3host {

struct Delivery {
  std::string source;  // the file it came from
  std::string text;    // UTF-8 text of the whole delivery
  // The module answers this delivery with one title command: its receiving
  // filter accepts it.
  bool expectsCommand = false;
  std::string situation;
  std::string order;  // the order document it carries (UTF-8), "" when none
};

// Files as given; a folder contributes its *.xml files in name order.
// Throws std::runtime_error for a path that cannot be read.
std::vector<Delivery> ReadDeliveries(const std::vector<std::string>& paths);

// The whole file; throws std::runtime_error naming it when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// A bare order document inside an XmlTransport delivery, as escaped text.
std::string WrapOrderDocument(const std::string& document);

}  // namespace tq3host
