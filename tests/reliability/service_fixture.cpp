/*
 * Builds the order deliveries the tests send and reads back what became of them, from the recorded
 * commands and the log text. A name that NewOrderNamed puts into a document comes back through
 * SentOrders, so a test can match commands to deliveries. The text helpers work on a log already
 * read into memory.
 */
#include "service_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "tests/platform/host_floating_point.h"

namespace reliability {

std::u16string OrderDocument(std::u16string_view situation, std::u16string_view body,
                             std::u16string_view prolog) {
  // The guid is the same in every document, so only the body tells two of them apart.
  std::u16string attributes = u"Situation=\"";
  attributes += situation;
  attributes += u"\" RestCode=\"117\" DateTime=\"2026-12-22T12:06:02\" name=\"Event\" guid=\"{G}\"";
  return test_support::OrderDocument(attributes, body, prolog, u"\r\n");
}

std::u16string Delivery(std::u16string_view payload) { return test_support::Delivery(payload, u"\r\n"); }

std::u16string OrderNamed(std::u16string_view name) {
  return u"<Station code=\"1\" name=\"Hall cash 1\"/><Order orderName=\"" + std::u16string(name) +
         u"\" seqNumber=\"1\"/>";
}

std::u16string NewOrderNamed(std::u16string_view name) {
  return Delivery(OrderDocument(u"11", OrderNamed(name)));
}

std::vector<std::string> ServiceFixture::SentOrders(size_t count) {
  const std::vector<std::string> commands = Commands(count);
  Stop();
  std::vector<std::string> orders;
  for (const std::string& command : commands)
    orders.push_back(RecordValue(command, "/Document/Order/item_name"));
  return orders;
}

void ServiceFixture::DeliverFromAnotherThread(std::u16string_view name) {
  // Floating-point state belongs to a thread, so it is captured and compared inside the new one;
  // the join keeps the captured references valid.
  std::thread([&] {
    const test_platform::HostFloatingPointState fpu;
    EXPECT_EQ(Deliver(NewOrderNamed(name)), 0);
    fpu.ExpectUnchanged("a delivery from another thread");
  }).join();
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

size_t Occurrences(std::string_view text, std::string_view part) {
  size_t count = 0;
  // Matches do not overlap: "aa" in "aaaa" counts 2. The part must not be empty, or the search
  // would never advance.
  for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

size_t TimeStampLines(std::string_view log) {
  static const std::regex kBareTimeStamp(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3})");
  size_t count = 0;
  for (size_t start = 0; start < log.size();) {
    size_t end = log.find("\r\n", start);
    // A last line without CR LF still counts; start then passes the size and ends the loop.
    if (end == log.npos) end = log.size();
    const std::string line(log.substr(start, end - start));
    if (std::regex_match(line, kBareTimeStamp)) ++count;
    start = end + 2;
  }
  return count;
}

bool WaitUntil(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + kNoHang;
  while (!condition()) {
    // The condition is tested again after each sleep before the clock is read, so a late success
    // still counts.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ServiceFixture::TearDown() {
  ModuleSession::TearDown();
  // Checked after the base teardown so that faults recorded during it count too.
  EXPECT_EQ(host_.Faults(), std::vector<std::string>{}) << "the module broke the host contract";
}

}  // namespace reliability
