#include "frame/XmlQuery.h"

#include <algorithm>
#include <string_view>

#include "frame/DetachedHostWork.h"
#include "frame/HostServices.h"
#include "frame/HostSlots.h"
#include "frame/InterfaceCommon.h"
#include "standart/stdtypes/XmlDeclaration.h"

using namespace hostslots;

namespace {

constexpr std::string_view kQueryHead = "<TQ3Query>";
constexpr std::string_view kQueryTail = "</TQ3Query>";

// The answer host string, freed through the host (length 0) however the
// query ends, unless DONEDLL cut this thread off meanwhile: the host may be
// gone then, and the string stays as it is.
class AnswerString {
 public:
  explicit AnswerString(IUnknown* host) : host_(host) {}
  AnswerString(const AnswerString&) = delete;
  AnswerString& operator=(const AnswerString&) = delete;
  ~AnswerString() {
    if (!frame::HostCallsAllowed()) return;
    // A host failing to free its own string must not end the process.
    frame::CallHostDropping("Freeing the answer string", [this] {
      CallRegisterSlot<void>(host_, kSetHostStringLength, &str_, int32_t{0});
    });
  }

  char** Ref() { return &str_; }
  std::u16string Read() const { return tInterfaceCommon::GetHostString(host_, str_); }

 private:
  IUnknown* host_;
  char* str_ = nullptr;
};

// A host reference, released at the end unless DONEDLL cut this thread off
// meanwhile; then it is left as it is.
class QueryRef {
 public:
  explicit QueryRef(HostPtr<IUnknown> ref) : ref_(std::move(ref)) {}
  ~QueryRef() {
    if (!frame::HostCallsAllowed()) ref_.Leave();
  }
  QueryRef(const QueryRef&) = delete;
  QueryRef& operator=(const QueryRef&) = delete;

  IUnknown* get() const { return ref_.get(); }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  HostPtr<IUnknown> Query(const TGUID& iid) const { return ref_.Query<IUnknown>(iid); }

 private:
  HostPtr<IUnknown> ref_;
};

}  // namespace

std::u16string SendXmlQuery(std::string_view Xml) {
  if (!frame::HostCallsAllowed()) return {};
  QueryRef host(frame::CurrentHostServices());
  if (!host) return {};
  QueryRef query(host.Query(IID_iTQ3HostXmlQuery));
  if (!query) return {};
  // Built by concatenation: the query's text is never a format.
  std::string document;
  document.reserve(xml::kUtf8Declaration.size() + kQueryHead.size() + Xml.size() + kQueryTail.size());
  document += xml::kUtf8Declaration;
  document += kQueryHead;
  document += Xml;
  document += kQueryTail;

  AnswerString answer(host.get());
  CallRegisterSlot<void>(query.get(), kXmlQuery, int32_t{0}, static_cast<const char*>(document.data()),
                         static_cast<int32_t>(document.size()), answer.Ref());
  // Cut off while the host held this thread in its query: nothing of the
  // host is called any more.
  if (!frame::HostCallsAllowed()) return {};
  return answer.Read();
}
