#pragma once
// The substitute host: the host services interface (slots 0 to 22 with the
// results the contract describes), the host XML query interface capturing
// every query, system parameters, interface settings, host strings and host
// objects. Thread safe: the module calls it from the host's threads and from
// its own.
//
// One file for each concern: SubstituteHost.cpp (the services, system
// parameters and settings, the record of calls and faults), HostStrings.cpp,
// HostQueries.cpp and HostObjects.cpp (the object model and its tables).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/TQ3Interfaces.h"
#include "host/lib/HostObjects.h"
#include "platform/condition_variable.h"
#include "platform/critical_section.h"
#include "platform/host_code.h"

namespace host {

class SubstituteHost {
 public:
  SubstituteHost();
  ~SubstituteHost();
  SubstituteHost(const SubstituteHost&) = delete;
  SubstituteHost& operator=(const SubstituteHost&) = delete;

  // What is passed to GetTQ3ServerInterface.
  IUnknown* Services();
  // References that others (the module) hold on the services and on the
  // query interface.
  int32_t ServicesRefs() const { return services_.refs.load(); }
  int32_t QueryInterfaceRefs() const { return query_.refs.load(); }

  void SetIntSysParameter(const std::string& name, int32_t value);
  void SetStrSysParameter(const std::string& name, const std::string& value);
  void SetIntSetting(int32_t index, int32_t value);
  void SetStrSetting(int32_t index, const std::string& value);

  void OfferQueryInterface(bool offer);
  // Called on the module's thread for each query, with its UTF-8 bytes; the
  // returned text is the answer; may throw to act as a failing host.
  void SetQueryHandler(std::function<std::string(const std::string& query)> handler);
  // Every TQ3Query received, in order (none while queries are not kept).
  std::vector<std::string> Queries() const;
  // How many queries arrived, kept or not.
  size_t QueryCount() const;
  bool WaitForQueries(size_t count, std::chrono::milliseconds timeout) const;
  // For long runs: count queries (the handler still sees each) without
  // keeping them, so the host's memory stays flat.
  void KeepQueries(bool keep);

  // Faults of a careless host: slots 4, 6 and 9 report the length plus bias
  // (plus repeatBias for a repeated call, one whose capacity is neither of
  // the first capacities 256 and 1024); slot 21 allocates that many bytes
  // fewer than asked.
  void SetReportedLengthBias(int32_t bias, int32_t repeatBias = 0);
  void SetAllocationShortfall(int32_t bytes);

  // Host code that fails as a real host's does: calls skip + 1 to
  // skip + times of slot `slot` of the services (Table::Services, slots 0 to
  // 22) or of the query interface (Table::Query, slots 0 to 3) raise as `how`
  // says (platform/host_code.h), a C++ exception carrying `message`. The
  // raise comes first in the slot, before it does or records anything.
  enum class Table { Services, Query };
  void RaiseIn(Table table, int slot, const platform::HostRaise& how, std::string message = "host raised",
               int times = 1, int skip = 0);
  // How many of the raises asked for have happened.
  int RaisedCount() const;
  // Called first by every slot of the services and the query interface
  // (self is one of the two): raises when a raise is due.
  void RaiseIfAsked(void* self, int slot);

  // Host strings the module asked for and has not freed.
  size_t LiveHostStrings() const;
  // The bytes of a live host string (empty for nil).
  std::string HostStringBytes(const char* str) const;
  // Frees a host string handed to the host (the host's own side of slot 21).
  void FreeHostString(char*& str);

  // Calls of the services slots 3 to 17, each as "slot arguments", in order,
  // for instance "4 0 #SYS#MidServVersion 256" or "7 ticket Lines".
  std::vector<std::string> Calls() const;
  void ClearCalls();
  // Contract violations seen: unknown host strings, negative lengths, a
  // missing caller.
  std::vector<std::string> Faults() const;

  // Host objects and reference tables, owned by the host.
  HostObject& AddObject(const std::string& label);
  // An item of table `table` with identifier id: a host object (slot 11, 13)
  // that offers the item through slot 10.
  HostInterface& AddItem(int32_t table, int32_t id, const std::string& label, bool classifier = false);
  // A nil entry of a reference table (slot 13 answers nil).
  void AddNilToTable(int32_t table);
  HostInterface& AddCheckItem(HostInterface::Kind kind, const std::string& label);
  // References the module still holds on host interfaces (leak check).
  int32_t HeldInterfaceRefs() const;

 private:
  struct CountedObject {
    const void* const* table;
    SubstituteHost* owner;
    std::atomic<int32_t> refs{0};
  };
  struct TableEntry {
    int32_t id;
    HostObject* object;  // null: a nil entry
  };
  // The slots of each concern, and the host a services or query object
  // belongs to (host/lib/SlotTables.h).
  friend struct ServiceSlots;
  friend struct StringSlots;
  friend struct QuerySlots;
  friend struct ObjectSlots;
  friend SubstituteHost& OwnerOf(void* self);

  char* AllocateHostStringLocked(const std::string& bytes);
  void Record(std::string call);
  void Fault(std::string what);
  void FaultLocked(std::string what);

  CountedObject services_;
  CountedObject query_;

  mutable platform::Mutex mutex_;
  mutable platform::ConditionVariable queriesChanged_;
  std::map<std::string, int32_t> intParameters_;
  std::map<std::string, std::string> strParameters_;
  std::map<int32_t, int32_t> intSettings_;
  std::map<int32_t, std::string> strSettings_;
  bool offerQuery_ = true;
  std::function<std::string(const std::string&)> queryHandler_;
  std::vector<std::string> queries_;
  size_t queryCount_ = 0;
  bool keepQueries_ = true;
  int32_t lengthBias_ = 0;
  int32_t repeatBias_ = 0;
  int32_t shortfall_ = 0;
  std::map<const char*, std::pair<std::unique_ptr<char[]>, int32_t>> hostStrings_;
  std::vector<std::string> calls_;
  std::vector<std::string> faults_;
  std::deque<HostObject> objects_;
  std::deque<HostInterface> interfaces_;
  std::map<int32_t, std::vector<TableEntry>> tables_;
  struct PlannedRaise {
    Table table;
    int slot;
    platform::HostRaise how;
    std::string message;
    int times;
    int skip;
  };
  std::vector<PlannedRaise> raises_;
  int raised_ = 0;
};

}  // namespace host
