#pragma once
// The session of the log-fault tests and what they read from the log.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "service_fixture.h"
#include "standart/faults32/faults32_control.h"

namespace reliability {

// Document n (0 to 99) of a numbered series, its number in the order name.
inline std::u16string Numbered(int n) {
  return Delivery(OrderDocument(
      u"11", u"<Station code=\"1\" name=\"Hall cash 1\"/><Order orderName=\"order-" +
                 std::u16string(std::u16string(u"0123456789").substr(size_t(n / 10), 1)) +
                 std::u16string(u"0123456789").substr(size_t(n % 10), 1) + u"\" seqNumber=\"1\"/>"));
}

// The numbers of the documents whose received line ("OnReceiveXml: ...") is
// in the log, in the log's order.
inline std::vector<int> Received(const std::string& log) {
  static const std::regex kReceived(R"re(OnReceiveXml: [^\r]*?orderName="order-(\d\d)")re");
  std::vector<int> numbers;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), kReceived); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoi((*it)[1].str()));
  return numbers;
}

inline std::vector<int> Range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

class LogFaults : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    faults32_reset();
  }
};

}  // namespace reliability
