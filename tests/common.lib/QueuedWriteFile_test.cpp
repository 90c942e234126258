/*
 * Drives TQueuedWriteFile through its public calls and checks the log file that results. Bytes go
 * from Put into a ring and from there to the file by a background thread, while test mode expects
 * them in the file when Write returns. FaultFs lets a test hold that thread at a gate or report a
 * full disk, and shortened waits make failures show quickly. Destroying the writer writes out what
 * is still queued, so several tests reset their reference before they compare the whole file.
 */
#include "common.lib/QueuedWriteFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common.lib/log_test_support.h"
#include "platform/codepage.h"
#include "platform/last_error.h"
#include "standart/stdtypes/Exception.h"

namespace {

using logtest::EventuallyHolds;
using logtest::FaultFs;
using logtest::ReadAll;
using logtest::TempFolder;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using Writer = ComPtr<TQueuedWriteFile>;

Writer Make(const std::string& path, int32_t limit, int32_t archives, int32_t queue,
            TQueuedWriteFileOptions options, TQueuedWriteFileEnv env = {}) {
  // The object starts with a count of 0 and the returned Writer holds its only reference, so
  // resetting that Writer destroys the object at a point the test chooses.
  return TInterfacedObject::Make<TQueuedWriteFile>(platform::Utf8ToUtf16(path), limit, archives, queue,
                                                   options, std::move(env));
}

int32_t Put(TQueuedWriteFile* w, const std::string& bytes) {
  return w->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Tells whether the writer had to wait for room.
class ProbeWriter : public TQueuedWriteFile {
 public:
  using TQueuedWriteFile::TQueuedWriteFile;
  std::function<void()> onWait;
  std::atomic<bool> waited{false};

 protected:
  // Runs on the writing thread when the ring has no room. The flag is set before onWait, and
  // onWait runs before the base waits, so it can release whatever the base would wait for.
  bool WaitForSpace() override {
    waited = true;
    if (onWait) onWait();
    return TQueuedWriteFile::WaitForSpace();
  }
};

class QueuedWriteFileTest : public ::testing::Test {
 protected:
  TempFolder dir;
  std::string log = dir / "titles.log";
  std::shared_ptr<FaultFs> fs = std::make_shared<FaultFs>();
  // The faulty file system, and a thread that retries soon after a failure.
  TQueuedWriteFileEnv Env() {
    TQueuedWriteFileEnv env{fs};
    env.retryMs = 10;
    env.errorPauseMs = 10;
    return env;
  }
};

class RingSize : public QueuedWriteFileTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RingSize, HoldsOneByteLessThanItsSizeBeforeAWriterWaits) {
  const int32_t n = GetParam();
  fs->gate.Reset();  // the writer thread cannot empty the ring yet
  auto* raw = TInterfacedObject::Make<ProbeWriter>(platform::Utf8ToUtf16(log), 0, 2, n,
                                                   TQueuedWriteFileOptions{}, Env());
  ComPtr<ProbeWriter> w(raw);
  // The write of z needs room that only the held thread can make, so the gate is opened from
  // inside the wait; opening it earlier could let the ring drain before the limit is reached.
  raw->onWait = [this] { fs->gate.Set(); };
  const std::string first(static_cast<size_t>(n - 1), 'a');
  EXPECT_EQ(Put(raw, first), n - 1);
  EXPECT_FALSE(raw->waited);
  EXPECT_EQ(Put(raw, "z"), 1);
  EXPECT_TRUE(raw->waited);
  w.reset();
  EXPECT_EQ(ReadAll(log), first + "z");
}

INSTANTIATE_TEST_SUITE_P(Sizes, RingSize, ::testing::Values(2, 3, 64, 1000));

TEST_F(QueuedWriteFileTest, WriteOfThreeRingsArrivesWholeAndInOrderAmongOtherWriters) {
  constexpr int32_t kRing = 64;
  std::string block;
  // Gives 192 capital letters, three times the ring. The other lines hold a small t, digits, a
  // dash and a newline, so any of them mixed into the block would make the search for it fail.
  for (int i = 0; block.size() < 3 * kRing; ++i) block += static_cast<char>('A' + i % 26);
  Writer w = Make(log, 0, 2, kRing, {}, Env());
  std::vector<std::thread> others;
  for (int t = 0; t < 4; ++t)
    others.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "t%d-%03d\n", t, i);
        Put(w.get(), line);
      }
    });
  EXPECT_EQ(Put(w.get(), block), 3 * kRing);
  for (auto& t : others) t.join();
  w.reset();

  std::string content = ReadAll(log);
  const size_t at = content.find(block);
  ASSERT_NE(at, std::string::npos);
  content.erase(at, block.size());
  int next[4] = {0, 0, 0, 0};
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_EQ(line.size(), 6u) << line;
    const int t = line[1] - '0';
    ASSERT_TRUE(t >= 0 && t < 4) << line;
    // From t1-007 this reads 7. Order is checked within each thread only, since the threads may
    // interleave freely.
    EXPECT_EQ(std::stoi(line.substr(3)), next[t]++) << line;
  }
  for (int n : next) EXPECT_EQ(n, 100);
}

class TestModeOptions : public QueuedWriteFileTest,
                        public ::testing::WithParamInterface<TQueuedWriteFileOptions> {};

TEST_P(TestModeOptions, EachWriteHasReachedTheFileWhenItReturns) {
  // The ring holds 15 bytes, so the 29-byte line cannot pass through it in one piece.
  Writer w = Make(log, 0, 2, 16, GetParam());
  std::string expected;
  for (const std::string line : {"one\r\n", "a line longer than the ring\r\n", "three\r\n"}) {
    EXPECT_EQ(Put(w.get(), line), static_cast<int32_t>(line.size()));
    expected += line;
    // Read while the writer is still alive, so destruction cannot be what put the bytes there.
    EXPECT_EQ(ReadAll(log), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, TestModeOptions,
                         ::testing::Values(TQueuedWriteFileOptions{qwfoTestMode},
                                           TQueuedWriteFileOptions{qwfoTestMode, qwfoKeepOpened}));

TEST_F(QueuedWriteFileTest, DestructionWritesWhatIsStillQueued) {
  fs->gate.Reset();
  // The 50 lines come to 740 bytes, so they all fit and no Put waits for the held thread.
  Writer w = Make(log, 0, 2, 4096, {}, Env());
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    const std::string line = "queued line " + std::to_string(i) + "\n";
    Put(w.get(), line);
    expected += line;
  }
  fs->gate.Set();
  w.reset();
  EXPECT_EQ(ReadAll(log), expected);
}

// The writer thread sleeps on an empty ring; whatever is written after, one
// line alone or a burst larger than the ring, reaches the file while the
// writer lives.
TEST_F(QueuedWriteFileTest, WritesReachTheFileWithoutWaitingForDestruction) {
  Writer w = Make(log, 0, 2, 64, {}, Env());
  std::string expected;
  for (int round = 0; round < 5; ++round) {
    // Odd rounds send 12 lines, 182 bytes against the 63 the ring holds; even rounds wake the
    // thread for a single line.
    const int lines = round % 2 == 0 ? 1 : 12;
    for (int i = 0; i < lines; ++i) {
      const std::string line = "round " + std::to_string(round) + " line " + std::to_string(i) + "\n";
      Put(w.get(), line);
      expected += line;
    }
    ASSERT_TRUE(EventuallyHolds(log, expected)) << "round " << round;
  }
}

TEST_F(QueuedWriteFileTest, AThreadThatOutlivesDestructionFinishesOnItsOwnState) {
  fs->gate.Reset();
  TQueuedWriteFileEnv env = Env();
  env.threadWaitMs = 50;
  Writer w = Make(log, 0, 2, 4096, {}, env);
  Put(w.get(), "written after the owner gave up\n");
  w.reset();  // returns although the thread is held inside the file system
  fs->gate.Set();
  // The writer object is gone by now, so the thread can use only state it keeps alive itself.
  // Waiting also keeps the folder in place until the line is written.
  EXPECT_TRUE(EventuallyHolds(log, "written after the owner gave up\n"));
}

TEST_F(QueuedWriteFileTest, StreamOperationsOtherThanWriteAreRefused) {
  Writer w = Make(log, 0, 2, 16, {qwfoTestMode});
  char buffer[4];
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { w->Read(buffer, 4); }, "Can not read from TQueuedWriteFile stream"},
      {[&] { w->Seek(0, 0); }, "Can not seek in TQueuedWriteFile stream"},
      {[&] { w->SetSize(0); }, "Can not set size for TQueuedWriteFile stream"},
  };
  for (const auto& [call, message] : cases) {
    try {
      call();
      ADD_FAILURE() << "not refused: " << message;
    } catch (const EAssertionFailed& e) {
      EXPECT_THAT(e.what(), StartsWith(message));
      EXPECT_THAT(e.what(), HasSubstr("common.lib\\QueuedWriteFile"));
    }
  }
  void* out = nullptr;
  EXPECT_EQ(w->QueryInterface(IID_ITransportStream, &out), kS_OK);
  EXPECT_EQ(out, static_cast<ITransportStream*>(w.get()));
  // Gives back the reference that QueryInterface added; without this w would not hold the last one
  // and the object would stay alive.
  static_cast<ITransportStream*>(out)->Release();
  EXPECT_EQ(w->QueryInterface(TGUID{1, 2, 3, {}}, &out), kE_NOINTERFACE);
}

struct SettingsCase {
  // Negative values turn on switching by date and give the limit as their magnitude, -5000
  // becoming 5000; -1 is the exception and means no limit.
  int32_t fileLimit;
  int32_t archiveFiles;
  TQueuedWriteFileOptions options;
  int32_t expectedLimit;
  bool expectedByDate;
  int32_t expectedArchives;
};

class Settings : public QueuedWriteFileTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(Settings, LimitsAndOptionsAreStoredAsTheWriterUsesThem) {
  const SettingsCase& c = GetParam();
  TQueuedWriteFileOptions options = c.options;
  options.Include(qwfoTestMode);
  Writer w = Make(log, c.fileLimit, c.archiveFiles, 16, options);
  EXPECT_EQ(w->FileLimit(), c.expectedLimit);
  EXPECT_EQ(w->Options().Has(qwfoSwitchByDate), c.expectedByDate);
  EXPECT_EQ(w->ArchiveFiles(), c.expectedArchives);
}

// 5000 archives are cut to 999 while -4 is kept as given, and qwfoNewNaming turns on switching by
// date even with a positive limit.
INSTANTIATE_TEST_SUITE_P(Cases, Settings,
                         ::testing::Values(SettingsCase{100, 2, {}, 100, false, 2},  //
                                           SettingsCase{0, 2, {}, 0, false, 2},      //
                                           SettingsCase{-1, 2, {}, 0, true, 2},      // daily, no limit
                                           SettingsCase{-2, 2, {}, 2, true, 2},      //
                                           SettingsCase{-5000, 2, {}, 5000, true, 2},
                                           SettingsCase{10, 5000, {}, 10, false, 999},
                                           SettingsCase{10, -4, {}, 10, false, -4},
                                           SettingsCase{10, 3, {qwfoNewNaming}, 10, true, 3}));

TEST_F(QueuedWriteFileTest, NameIsMadeAbsoluteAndItsFolderCreatedButNotTheFile) {
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  Writer w = Make("sub/deeper/../x.log", 0, 2, 16, {qwfoTestMode});
  // Restored before the name is read, so a name resolved only on request would come out wrong.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(platform::Utf16ToUtf8(w->FileName()), (dir.path() / "sub" / "x.log").string());
  EXPECT_EQ(logtest::Listing(dir.path()), "sub/");
  // An empty listing shows that neither x.log nor the folder deeper, which the .. steps out of,
  // was created.
  EXPECT_EQ(logtest::Listing(dir.path() / "sub"), "");
}

// A disk that takes nothing: writes are still queued; a writer that finds the
// ring full fails at once (or drops its bytes) instead of blocking; once the
// disk takes bytes again every queued line reaches the file in order.
struct DiskFullCase {
  TQueuedWriteFileOptions options;
  bool ignore;
};

class DiskFull : public QueuedWriteFileTest, public ::testing::WithParamInterface<DiskFullCase> {};

TEST_P(DiskFull, QueuedLinesSurviveAndNoWriterBlocks) {
  const DiskFullCase& c = GetParam();
  const bool testMode = c.options.Has(qwfoTestMode);
  fs->diskFull = true;
  // Holds 256 bytes, exactly the 16 lines of 16 bytes below, so the next write finds it full.
  Writer w = Make(log, 0, 2, 16 * 16 + 1, c.options, Env());
  std::string expected;
  for (int i = 0; i < 16; ++i) {
    char line[17];
    std::snprintf(line, sizeof line, "line %02d of 16.\r\n", i);
    // Succeeds in test mode too: a full disk does not reach the caller while the ring has room,
    // unlike a failed open.
    EXPECT_EQ(Put(w.get(), line), 16);
    expected += line;
  }
  const auto start = std::chrono::steady_clock::now();
  if (c.ignore) {
    EXPECT_EQ(Put(w.get(), "dropped line...\n"), 16);
  } else {
    try {
      Put(w.get(), "refused line...\n");
      ADD_FAILURE() << "a full ring after a failed write did not raise";
    } catch (const EStreamError& e) {
      EXPECT_THAT(e.what(), HasSubstr(platform::OsErrorMessage(platform::DiskFullError())));
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  fs->diskFull = false;
  // A background thread must write the queue without another Put; in test mode the file is
  // compared only after the Put below and the reset.
  if (!testMode) {
    EXPECT_TRUE(EventuallyHolds(log, expected));
  }
  EXPECT_EQ(Put(w.get(), "after the disk.\n"), 16);
  expected += "after the disk.\n";
  w.reset();
  EXPECT_EQ(ReadAll(log), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskFull,
                         ::testing::Values(DiskFullCase{{}, false}, DiskFullCase{{qwfoWriteFailIgnore}, true},
                                           DiskFullCase{{qwfoTestMode}, false},
                                           DiskFullCase{{qwfoTestMode, qwfoWriteFailIgnore}, true}));

TEST_F(QueuedWriteFileTest, AWriterWaitsItsRoomPeriodAndThenFails) {
  fs->gate.Reset();  // the writer thread hangs inside the file system
  TQueuedWriteFileEnv env = Env();
  env.roomWaitMs = 200;
  // Eight bytes fill this ring, so anything after the first line needs the held thread to make
  // room.
  Writer w = Make(log, 0, 2, 9, {}, env);
  EXPECT_EQ(Put(w.get(), "eight.\r\n"), 8);
  for (int i = 0; i < 2; ++i) {  // the second fails at once: the stall is recorded
    const auto start = std::chrono::steady_clock::now();
    try {
      Put(w.get(), "stuck\r\n");
      ADD_FAILURE() << "no stream error";
    } catch (const EStreamError& e) {
      EXPECT_THAT(e.what(), HasSubstr("no room"));
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (i == 0) {
      // Only the first attempt has to wait; three quarters of the period, 150 of 200 ms, leaves
      // room for timer inaccuracy.
      EXPECT_GE(waited, std::chrono::milliseconds(env.roomWaitMs * 3 / 4));
    }
    EXPECT_LT(waited, std::chrono::seconds(10));
  }
  fs->gate.Set();
  EXPECT_TRUE(EventuallyHolds(log, "eight.\r\n"));
  // Once the queue is in the file the stall no longer counts: these 12 bytes exceed the 8 the ring
  // holds and have to go through in parts.
  EXPECT_EQ(Put(w.get(), "free again\r\n"), 12);
  w.reset();
  EXPECT_EQ(ReadAll(log), "eight.\r\nfree again\r\n");
}

// The system's own reason why the file cannot be created.
std::string CreateFailure(const std::string& path) {
  const bool created = platform::DefaultFileSystem()->Create(path) != nullptr;
  // Read straight after Create, before the check below can make calls that change the last error.
  const int code = platform::LastOsError();
  EXPECT_FALSE(created) << path;
  return platform::OsErrorMessage(code);
}

class CommitError : public QueuedWriteFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CommitError, AFullRingAfterAFailedOpenRaisesTheRecordedMessage) {
  const bool ignore = GetParam();
  // Makes plain a regular file, so a log path below it cannot be opened, whatever rights the test
  // runs with.
  logtest::WriteAll(dir / "plain", "a file where a folder should be");
  TQueuedWriteFileOptions options;
  if (ignore) options.Include(qwfoWriteFailIgnore);
  Writer w = Make(dir / "plain/titles.log", 0, 2, 9, options);
  // Fills the ring; the open fails on the thread, so this Put succeeds and the next one learns of
  // it.
  EXPECT_EQ(Put(w.get(), "eight.\r\n"), 8);
  if (ignore) {
    EXPECT_EQ(Put(w.get(), "lost\r\n"), 6);
  } else {
    try {
      Put(w.get(), "lost\r\n");
      ADD_FAILURE() << "no stream error";
    } catch (const EStreamError& e) {
      EXPECT_THAT(e.what(), HasSubstr("Cannot create log file"));
      EXPECT_THAT(e.what(), HasSubstr(CreateFailure(dir / "plain/titles.log")));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(IgnoreOrRaise, CommitError, ::testing::Bool());

// The thread rests after a failed commit; destruction, which may come at any
// moment of that, ends the rest instead of waiting it out (a few rounds:
// destruction lands at another moment of the thread's work each time).
TEST_F(QueuedWriteFileTest, DestructionAfterAFailedCommitDoesNotWaitOutTheRest) {
  logtest::WriteAll(dir / "plain", "a file where a folder should be");
  TQueuedWriteFileEnv env;
  // Twice the 10 seconds allowed below, so sitting out the rest even once fails the test.
  env.errorPauseMs = 20000;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    {
      Writer w = Make(dir / "plain/titles.log", 0, 2, 64, {}, env);
      Put(w.get(), "lost\r\n");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "round " << round;
  }
}

TEST_F(QueuedWriteFileTest, InTestModeAFailedOpenReachesTheWriter) {
  logtest::WriteAll(dir / "plain", "a file where a folder should be");
  // The ring has ample room, yet the first Put raises, and with EInOutError rather than
  // EStreamError: the open is tried before the call returns.
  Writer w = Make(dir / "plain/titles.log", 0, 2, 64, {qwfoTestMode});
  try {
    Put(w.get(), "line\r\n");
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_THAT(e.what(), HasSubstr(CreateFailure(dir / "plain/titles.log")));
  }
}

}  // namespace
