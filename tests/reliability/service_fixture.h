#pragma once
// The module session of every program of this folder, with the host's
// contract checked at the end; the error library a program sees depends on
// what it links (see CMakeLists).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/module_session.h"
#include "support/order_documents.h"

namespace reliability {

// Long enough for a loaded CI machine under a sanitizer; only a hang reaches it.
inline constexpr std::chrono::seconds kNoHang{120};

using test_support::kDeclaration;
using test_support::ReadText;
using test_support::RecordValue;
using test_support::TitleValue;
using test_support::Utf8;

// A host order document: the declaration, the root start tag on a line of
// its own, the body, the end tag, each line ended by CR LF.
std::u16string OrderDocument(std::u16string_view situation,
                             std::u16string_view body = u"<Station code=\"1\" name=\"Hall cash 1\"/>",
                             std::u16string_view prolog = {});
// An "XmlTransport" delivery carrying the payload in one CDATA section.
std::u16string Delivery(std::u16string_view payload);
// The body of a new order named `name`, which its record shows as the order's
// item_name; and a delivery of that new order (situation 11).
std::u16string OrderNamed(std::u16string_view name);
std::u16string NewOrderNamed(std::u16string_view name);

bool Contains(std::string_view text, std::string_view part);
size_t Occurrences(std::string_view text, std::string_view part);
// Lines that hold nothing but a "dd.mm.yyyy hh:mm:ss:zzz" time stamp: one
// is logged for every title command.
size_t TimeStampLines(std::string_view log);
// Polls until the condition holds; false only when it still fails after
// kNoHang.
bool WaitUntil(const std::function<bool()>& condition);
// The peak resident memory of this process so far, in MiB (posix/ and win32/
// hold its two forms).
int64_t PeakMemoryMiB();
// What a sanitizer multiplies memory by; bounds on memory scale with it.
#if defined(__SANITIZE_THREAD__)
inline constexpr int64_t kMemoryFactor = 8;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int64_t kMemoryFactor = 3;
#else
inline constexpr int64_t kMemoryFactor = 1;
#endif

// The session with the host's own contract checked once the module is gone.
class ServiceFixture : public test_support::ModuleSession {
 protected:
  ServiceFixture() : ModuleSession("orbvidt-reliability", kNoHang) {}

  void TearDown() override;

  std::string LogText() const { return ReadText(logPath_); }
  // Waits for `count` title commands, stops the service and gives the order
  // name that each command's record carries (see NewOrderNamed).
  std::vector<std::string> SentOrders(size_t count);
  // Delivers the order `name` from a host thread of its own: the call
  // returns 0 and leaves the host's floating-point state as it found it.
  void DeliverFromAnotherThread(std::u16string_view name);
};

}  // namespace reliability
