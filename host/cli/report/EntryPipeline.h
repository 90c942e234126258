#pragma once
// The log's entries read on threads of their own: each part (file or
// archive entry) is read by one reader thread, which parses its XML texts,
// takes from each what the report reads of it and frees the tree; the
// caller gets the entries part after part, in the log's order. A few parts
// are read at once, each a bounded way ahead of the caller.
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "host/cli/report/EventFacts.h"
#include "host/cli/report/LogEntries.h"
#include "host/cli/report/LogParts.h"
#include "platform/condition_variable.h"
#include "platform/critical_section.h"
#include "platform/thread.h"

namespace tq3host::report {

class EntryPipeline {
 public:
  // The entry (its documents already read into `xml` and freed), its part's
  // index and the bytes of the parts read up to it.
  using Use = std::function<void(size_t part, LogEntry&& entry, XmlFacts&& xml, uint64_t bytes)>;

  explicit EntryPipeline(const std::vector<LogPart>& parts);
  // Stops the readers and waits for them.
  ~EntryPipeline();
  EntryPipeline(const EntryPipeline&) = delete;
  EntryPipeline& operator=(const EntryPipeline&) = delete;

  // Calls `use` with every entry in order. Throws what a reader threw
  // (std::runtime_error for a part that cannot be read) when its entries
  // are due.
  void ForEach(const Use& use);

 private:
  struct Read {
    LogEntry entry;
    XmlFacts xml;
    uint64_t bytes = 0;
  };
  struct Queue {
    platform::Mutex lock;
    platform::ConditionVariable changed;
    std::deque<std::vector<Read>> batches GUARDED_BY(lock);
    bool done GUARDED_BY(lock) = false;
    std::exception_ptr failure GUARDED_BY(lock);
  };

  // Stops the readers and waits for them.
  void Stop();
  void Reader();
  void ReadPart(size_t index);
  // False once the pipeline stops.
  bool Put(Queue& queue, std::vector<Read>&& batch);

  const std::vector<LogPart>& parts_;
  std::vector<std::unique_ptr<Queue>> queues_;
  platform::Mutex nextLock_;
  size_t next_ GUARDED_BY(nextLock_) = 0;  // the next part a reader takes
  std::vector<uint64_t> before_;           // bytes of the parts before each
  std::atomic<bool> stop_ = false;
  std::vector<std::unique_ptr<platform::Thread>> readers_;
};

}  // namespace tq3host::report
