// Many host threads delivering at once, through the exports of the built
// module: 8 threads and 10,000 documents, one command per accepted document,
// each thread's order kept. The one sender builds every title afresh (both
// stylesheets compiled for each document), so the full load takes seconds:
// it runs with the other programs of this folder, not with the unit tests.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "service_fixture.h"
#include "standart/faults32/faults32_control.h"

namespace reliability {
namespace {

constexpr int kThreads = 8;
constexpr int kPerThread = 1250;  // 10,000 documents in all

// Every fifth document has situation 2, which the filter drops.
bool Dropped(int seq) { return seq % 5 == 4; }

std::u16string LoadDelivery(int thread, int seq) {
  const std::string attributes = std::string("Situation=\"") + (Dropped(seq) ? "2" : "18") + "\" guid=\"t" +
                                 std::to_string(thread) + "-" + std::to_string(seq) + "\"";
  return Delivery(test_support::OrderDocument(std::u16string(attributes.begin(), attributes.end()),
                                              u"<Station code=\"1\"/>", {}, u"\r\n"));
}

// Per thread, the sequence numbers its commands carried, in arrival order.
std::map<int, std::vector<int>> SequencesOf(const std::vector<std::string>& commands) {
  std::map<int, std::vector<int>> sequences;
  for (const std::string& command : commands) {
    const std::string guid = RecordValue(command, "/Document/@guid");
    int thread = -1, seq = -1;
    if (std::sscanf(guid.c_str(), "t%d-%d", &thread, &seq) != 2) {
      ADD_FAILURE() << "a command without its document: " << command;
      continue;
    }
    sequences[thread].push_back(seq);
  }
  return sequences;
}

// The accepted sequence numbers of one thread below `end`, in order.
std::vector<int> Accepted(int end) {
  std::vector<int> seqs;
  for (int seq = 0; seq < end; ++seq)
    if (!Dropped(seq)) seqs.push_back(seq);
  return seqs;
}

void DeliverFromThreads(host::ServerInterfaceRef& intf, int threads, int perThread) {
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // Each thread its own reference, as each host thread would hold.
    workers.emplace_back([t, perThread, ref = intf]() mutable {
      for (int seq = 0; seq < perThread; ++seq) EXPECT_EQ(ref.OnReceiveXml(LoadDelivery(t, seq)), 0);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

class Load : public ServiceFixture {
 protected:
  void SetUp() override {
    faults32_reset();
    ServiceFixture::SetUp();
  }
};

TEST_F(Load, ManyThreadsEachDocumentOnceInItsThreadsOrder) {
  Start(/*testMode=*/false, /*logLevel=*/0);
  DeliverFromThreads(intf_, kThreads, kPerThread);
  const size_t accepted = size_t(kThreads) * Accepted(kPerThread).size();
  ASSERT_TRUE(host_.WaitForQueries(accepted, std::chrono::minutes(5)));
  Stop();
  const std::vector<std::string> commands = Commands();
  EXPECT_EQ(commands.size(), accepted) << "none twice";
  const std::map<int, std::vector<int>> sequences = SequencesOf(commands);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(sequences.count(t) ? sequences.at(t) : std::vector<int>{}, Accepted(kPerThread))
        << "thread " << t;
  EXPECT_EQ(faults32_record_count(), 0);
}

TEST_F(Load, ReleaseMidStreamSendsOnlyTheDocumentInHand) {
  constexpr size_t kHeldAt = 100;
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool open = false;
  host_.SetQueryHandler([&, count = std::make_shared<std::atomic<size_t>>(0)](const std::string&) {
    if (++*count == kHeldAt) {
      std::unique_lock lock(mutex);
      held = true;
      changed.notify_all();
      changed.wait_for(lock, kNoHang, [&] { return open; });
    }
    return std::string();
  });
  Start(/*testMode=*/false, /*logLevel=*/0);
  DeliverFromThreads(intf_, kThreads, kPerThread);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kNoHang, [&] { return held; }));
  }
  std::thread release([this] { Stop(); });
  bool destroying = false;
  for (auto until = std::chrono::steady_clock::now() + kNoHang;
       !destroying && std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    destroying = ReadText(logPath_).find("> Destroy") != std::string::npos;
  {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  release.join();
  ASSERT_TRUE(destroying);
  const std::vector<std::string> commands = Commands();
  EXPECT_EQ(commands.size(), kHeldAt) << "the document in hand is sent, the rest dropped";
  for (const auto& [thread, seqs] : SequencesOf(commands)) {
    const std::vector<int> all = Accepted(kPerThread);
    ASSERT_LE(seqs.size(), all.size());
    EXPECT_EQ(seqs, std::vector<int>(all.begin(), all.begin() + std::ptrdiff_t(seqs.size())))
        << "thread " << thread;
  }
}

// In test mode the host's threads process themselves, one at a time.
TEST_F(Load, TestModeProcessesOneDocumentAtATime) {
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  host_.SetQueryHandler([&](const std::string&) {
    const int now = ++inside;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::yield();
    --inside;
    return std::string();
  });
  Start(/*testMode=*/true, /*logLevel=*/0);
  DeliverFromThreads(intf_, 4, 50);
  EXPECT_EQ(most.load(), 1);
  const std::map<int, std::vector<int>> sequences = SequencesOf(Commands());
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(sequences.count(t) ? sequences.at(t) : std::vector<int>{}, Accepted(50)) << "thread " << t;
}

}  // namespace
}  // namespace reliability
