#pragma once
// Streams of deliveries whose title commands and log are kept as golden
// files: the sample shift and generated orders that take every path of the
// title pipeline (the previous document, the gates, deleted, voided and
// changed lines, modifiers, discounts, purchase orders, large orders whose
// change logs stand in both documents). Deterministic: a stream gives the
// same bytes on every run and platform.
#include <string>
#include <vector>

namespace title_test {

struct GoldenStream {
  std::string name;
  std::vector<std::u16string> deliveries;  // in the order the host hands them on
  bool large = false;                      // checked with the sender thread only, at log level 0
};

// Every stream; `shiftFolder` holds the sample shift's deliveries.
std::vector<GoldenStream> GoldenStreams(const std::string& shiftFolder);

}  // namespace title_test
