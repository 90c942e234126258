#include "frame/XmlQuery.h"

#include <algorithm>

#include "frame/DetachedHostWork.h"
#include "frame/HostServices.h"
#include "frame/HostSlots.h"
#include "platform/codepage.h"

using namespace hostslots;

namespace {

constexpr char kQueryHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TQ3Query>";
constexpr char kQueryTail[] = "</TQ3Query>";

// The answer host string, freed through the host (length 0) however the
// query ends, unless left.
class AnswerString {
 public:
  explicit AnswerString(IUnknown* host) : host_(host) {}
  AnswerString(const AnswerString&) = delete;
  AnswerString& operator=(const AnswerString&) = delete;
  ~AnswerString() {
    if (left_) return;
    try {
      Call<SetHostStringLengthFn>(host_, kSetHostStringLength, &str_, 0);
    } catch (...) {
      // A host failing to free its own string must not end the process.
    }
  }

  char** Ref() { return &str_; }
  // The host may be gone: the string stays as it is.
  void Leave() { left_ = true; }
  std::u16string Read() const {
    if (str_ == nullptr) return {};
    const int32_t length = Call<HostStringLengthFn>(host_, kHostStringLength, static_cast<const char*>(str_));
    if (length <= 0) return {};
    return platform::Utf8ToUtf16(std::string_view(str_, static_cast<size_t>(length)));
  }

 private:
  IUnknown* host_;
  char* str_ = nullptr;
  bool left_ = false;
};

// A host reference released as usual, or left as it is when the host may be
// gone: a union member is destroyed only when asked to.
class LeavableRef {
 public:
  explicit LeavableRef(HostPtr<IUnknown> ref) : ref_(std::move(ref)) {}
  ~LeavableRef() {
    if (!left_) ref_.~HostPtr<IUnknown>();
  }
  LeavableRef(const LeavableRef&) = delete;
  LeavableRef& operator=(const LeavableRef&) = delete;

  IUnknown* get() const { return ref_.get(); }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  HostPtr<IUnknown> Query(const TGUID& iid) const { return ref_.Query<IUnknown>(iid); }
  void Leave() { left_ = true; }

 private:
  union {
    HostPtr<IUnknown> ref_;
  };
  bool left_ = false;
};

}  // namespace

std::u16string SendXmlQuery(const std::u16string& Xml) {
  if (!frame::HostCallsAllowed()) return {};
  LeavableRef host(frame::CurrentHostServices());
  if (!host) return {};
  LeavableRef query(host.Query(IID_iTQ3HostXmlQuery));
  if (!query) return {};
  // Built by concatenation: the query's text is never a format.
  std::string document = kQueryHead;
  document += platform::Utf16ToUtf8(Xml);
  document += kQueryTail;

  AnswerString answer(host.get());
  Call<XmlQueryFn>(query.get(), kXmlQuery, 0, static_cast<const char*>(document.data()),
                   ORB_STACK_ARGS2(static_cast<int32_t>(document.size()), answer.Ref()));
  if (!frame::HostCallsAllowed()) {
    // DONEDLL gave up waiting while the host held this thread in its query:
    // the host may be gone, so nothing of it is called any more.
    answer.Leave();
    query.Leave();
    host.Leave();
    return {};
  }
  return answer.Read();
}
