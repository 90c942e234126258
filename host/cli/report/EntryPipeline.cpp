#include "host/cli/report/EntryPipeline.h"

#include <libxml/parser.h>

#include <algorithm>
#include <utility>

#include "host/cli/report/LogLines.h"

namespace tq3host::report {

namespace {

// Entries go to the caller in batches, so that reader and caller seldom
// wait for each other; a part is read up to this many batches ahead of the
// caller: about a whole rotated file of the log (10 MB), so that the parts
// after the caller's are read meanwhile, while what they hold stays a few
// megabytes each (their trees are freed as they are read).
constexpr size_t kBatch = 256;
constexpr size_t kAhead = 64;
// Parts read at once; the machine's other threads are left to the caller
// and to the page's compression.
constexpr unsigned kMaxReaders = 4;

size_t ReaderCount(size_t parts) {
  const unsigned cores = platform::ProcessorCount();
  const size_t readers = cores > 2 ? std::min(kMaxReaders, cores - 2) : 1;
  return std::min(readers, parts);
}

}  // namespace

EntryPipeline::EntryPipeline(const std::vector<LogPart>& parts) : parts_(parts) {
  // libxml2 sets up its globals once, before any thread parses.
  xmlInitParser();
  uint64_t bytes = 0;
  for (const auto& part : parts_) {
    before_.push_back(bytes);
    bytes += part.size;
    queues_.push_back(std::make_unique<Queue>());
  }
  const size_t readers = ReaderCount(parts_.size());
  try {
    for (size_t i = 0; i < readers; ++i)
      readers_.push_back(std::make_unique<platform::Thread>([this] { Reader(); }));
  } catch (...) {
    Stop();
    throw;
  }
}

EntryPipeline::~EntryPipeline() { Stop(); }

void EntryPipeline::Stop() {
  stop_ = true;
  for (auto& queue : queues_) {
    const platform::MutexLock hold(queue->lock);
    queue->changed.NotifyAll();
  }
  for (auto& reader : readers_) reader->Join();
  readers_.clear();
}

void EntryPipeline::Reader() {
  const XPathScope xpath;
  for (;;) {
    size_t index = 0;
    {
      const platform::MutexLock hold(nextLock_);
      if (stop_ || next_ >= parts_.size()) return;
      index = next_++;
    }
    ReadPart(index);
  }
}

void EntryPipeline::ReadPart(size_t index) {
  Queue& queue = *queues_[index];
  try {
    const std::unique_ptr<ByteStream> stream = OpenLogPart(parts_[index]);
    LineReader lines(*stream);
    EntryReader entries(lines, parts_[index].name);
    LogEntry entry;
    std::vector<Read> batch;
    while (entries.Next(entry)) {
      Read& read = batch.emplace_back();
      if (entry.kind == LogLineKind::Xml) read.xml = ReadXmlText(entry.docs);
      entry.docs.clear();
      read.bytes = before_[index] + lines.BytesRead();
      read.entry = std::move(entry);
      if (batch.size() == kBatch && !Put(queue, std::exchange(batch, {}))) return;
    }
    if (!batch.empty() && !Put(queue, std::move(batch))) return;
  } catch (...) {
    const platform::MutexLock hold(queue.lock);
    queue.failure = std::current_exception();
  }
  const platform::MutexLock hold(queue.lock);
  queue.done = true;
  queue.changed.NotifyAll();
}

bool EntryPipeline::Put(Queue& queue, std::vector<Read>&& batch) {
  const platform::MutexLock hold(queue.lock);
  queue.changed.WaitUntil(queue.lock,
                          [&]() REQUIRES(queue.lock) { return stop_ || queue.batches.size() < kAhead; });
  if (stop_) return false;
  queue.batches.push_back(std::move(batch));
  queue.changed.NotifyAll();
  return true;
}

void EntryPipeline::ForEach(const Use& use) {
  for (size_t index = 0; index < queues_.size(); ++index) {
    Queue& queue = *queues_[index];
    for (;;) {
      std::vector<Read> batch;
      {
        const platform::MutexLock hold(queue.lock);
        queue.changed.WaitUntil(queue.lock,
                                [&]() REQUIRES(queue.lock) { return !queue.batches.empty() || queue.done; });
        if (queue.batches.empty()) {
          if (queue.failure) std::rethrow_exception(queue.failure);
          break;
        }
        batch = std::move(queue.batches.front());
        queue.batches.pop_front();
        queue.changed.NotifyAll();
      }
      for (Read& read : batch) use(index, std::move(read.entry), std::move(read.xml), read.bytes);
    }
  }
}

}  // namespace tq3host::report
