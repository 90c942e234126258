// The host XML query interface: the module's queries, captured in order and
// answered by the test's handler.
#include <exception>
#include <string>

#include "host/lib/SlotTables.h"
#include "platform/register_convention.h"

namespace host {

using namespace hostslots;

struct QuerySlots {
  static SubstituteHost& Owner(void* self) { return OwnerOf(self); }

  // What the test's handler raised, if anything.
  static std::exception_ptr XmlQuery(void* self, int32_t zero, const char* bytes, int32_t length,
                                     char** answer) {
    SubstituteHost& host = Owner(self);
    if (zero != 0) host.Fault("query with a first argument other than 0");
    if (length < 0 || (bytes == nullptr && length > 0)) {
      host.Fault("query with a bad length");
      return nullptr;
    }
    if (answer == nullptr) {
      host.Fault("query without an answer reference");
      return nullptr;
    }
    std::string query(bytes ? bytes : "", static_cast<size_t>(length));
    std::function<std::string(const std::string&)> handler;
    {
      platform::MutexLock lock(host.mutex_);
      ++host.queryCount_;
      if (host.keepQueries_) host.queries_.push_back(query);
      handler = host.queryHandler_;
    }
    host.queriesChanged_.NotifyAll();
    // Outside the lock: the handler may call back into the module or host.
    std::string reply;
    try {
      if (handler) reply = handler(query);
    } catch (...) {
      return std::current_exception();
    }
    if (!reply.empty()) {
      platform::MutexLock lock(host.mutex_);
      *answer = host.AllocateHostStringLocked(reply);
    }
    return nullptr;
  }
};

// The query is in the host's register convention: the body forwards to its
// implementation, and on 32-bit x86 a thunk of the slot's name adapts the
// call to the body.
extern "C" {
void ORB_REGISTER_BODY(tq3host_XmlQuery)(void* self, int32_t zero, const char* bytes, int32_t length,
                                         char** answer) {
  OwnerOf(self).RaiseIfAsked(self, kXmlQuery);
  // The handler's failure leaves the slot as the host's own raise would.
  if (std::exception_ptr failure = QuerySlots::XmlQuery(self, zero, bytes, length, answer))
    platform::RaiseAsHost(std::move(failure));
}
}
ORB_REGISTER_THUNK(tq3host_XmlQuery, 2, 20)

void FillQuerySlots(SlotTables& t) { t.query[kXmlQuery] = Slot(ORB_REGISTER_CODE(tq3host_XmlQuery)); }

void SubstituteHost::OfferQueryInterface(bool offer) {
  platform::MutexLock lock(mutex_);
  offerQuery_ = offer;
}

void SubstituteHost::SetQueryHandler(std::function<std::string(const std::string& query)> handler) {
  platform::MutexLock lock(mutex_);
  queryHandler_ = std::move(handler);
}

std::vector<std::string> SubstituteHost::Queries() const {
  platform::MutexLock lock(mutex_);
  return queries_;
}

size_t SubstituteHost::QueryCount() const {
  platform::MutexLock lock(mutex_);
  return queryCount_;
}

bool SubstituteHost::WaitForQueries(size_t count, std::chrono::milliseconds timeout) const {
  platform::MutexLock lock(mutex_);
  return queriesChanged_.WaitUntil(mutex_, timeout, [&] { return queryCount_ >= count; });
}

void SubstituteHost::KeepQueries(bool keep) {
  platform::MutexLock lock(mutex_);
  keepQueries_ = keep;
}

}  // namespace host
