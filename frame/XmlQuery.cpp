#include "frame/XmlQuery.h"

#include <algorithm>

#include "frame/HostServices.h"
#include "frame/HostSlots.h"
#include "platform/codepage.h"

using namespace hostslots;

namespace {

constexpr char kQueryHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TQ3Query>";
constexpr char kQueryTail[] = "</TQ3Query>";

// The answer host string, freed through the host (length 0) however the
// query ends.
class AnswerString {
 public:
  explicit AnswerString(IUnknown* host) : host_(host) {}
  AnswerString(const AnswerString&) = delete;
  AnswerString& operator=(const AnswerString&) = delete;
  ~AnswerString() {
    try {
      CallRegisterSlot<void>(host_, kSetHostStringLength, &str_, int32_t{0});
    } catch (...) {
      // A host failing to free its own string must not end the process.
    }
  }

  char** Ref() { return &str_; }
  std::u16string Read() const {
    if (str_ == nullptr) return {};
    const int32_t length = CallRegisterSlot<int32_t>(host_, kHostStringLength, static_cast<const char*>(str_));
    if (length <= 0) return {};
    return platform::Utf8ToUtf16(std::string_view(str_, static_cast<size_t>(length)));
  }

 private:
  IUnknown* host_;
  char* str_ = nullptr;
};

}  // namespace

std::u16string SendXmlQuery(const std::u16string& Xml) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (!host) return {};
  const HostPtr<IUnknown> query = host.Query<IUnknown>(IID_iTQ3HostXmlQuery);
  if (!query) return {};
  // Built by concatenation: the query's text is never a format.
  std::string document = kQueryHead;
  document += platform::Utf16ToUtf8(Xml);
  document += kQueryTail;

  AnswerString answer(host.get());
  CallRegisterSlot<void>(query.get(), kXmlQuery, int32_t{0}, static_cast<const char*>(document.data()),
                         static_cast<int32_t>(document.size()), answer.Ref());
  return answer.Read();
}
