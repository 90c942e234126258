#pragma once
// A write-only byte stream over one log file. Write copies the bytes into a
// ring in memory (common.lib/ByteRing.h); a writer thread moves them to the
// file, opening and closing it as needed and rotating it when it grows too
// large or the day changes. The thread takes a burst of writes together:
// bytes reach the file about a millisecond (on Windows, a timer tick) after
// the first of them was queued, at once when the ring is half full. In test
// mode there is no thread and every Write reaches the file before it
// returns.
//
// Threads: Write may be called from any thread; WriteCs lets one whole Write
// through at a time (lock order: WriteCs, then the ring lock). The file is
// used by the writer thread only (in test mode by the writing caller).
//
// Failures: a commit that cannot write is recorded; bytes already queued stay
// queued and are written in order once the file takes them again. A Write that
// finds the ring full after a failed commit, or that waited for room in vain
// (TQueuedWriteFileEnv::roomWaitMs), raises EStreamError with the recorded
// message (or, with qwfoWriteFailIgnore, drops the rest of its bytes and
// reports them taken).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/critical_section.h"
#include "platform/files.h"
#include "platform/thread.h"
#include "standart/stdtypes/ITransportStream.h"
#include "standart/stdtypes/InterfacedObject.h"

enum TQueuedWriteFileOption : uint8_t {
  qwfoTestMode,         // no thread: each Write commits in the caller's thread
  qwfoKeepOpened,       // the file stays open between commits
  qwfoWriteFailIgnore,  // a full ring after a failed commit drops bytes instead of raising
  qwfoSwitchByDate,     // rotate when the local calendar day changes
  qwfoNewNaming,        // date-stamped rotated files; implies qwfoSwitchByDate
  qwfoZip,              // rotated files go into zip archives
};

// A set of options, one bit per member (bit n = member n).
struct TQueuedWriteFileOptions {
  uint8_t bits = 0;

  constexpr TQueuedWriteFileOptions() = default;
  constexpr TQueuedWriteFileOptions(std::initializer_list<TQueuedWriteFileOption> members) {
    for (TQueuedWriteFileOption m : members) Include(m);
  }
  constexpr bool Has(TQueuedWriteFileOption m) const { return (bits >> m) & 1u; }
  constexpr void Include(TQueuedWriteFileOption m) { bits = static_cast<uint8_t>(bits | (1u << m)); }
};

// What the writer takes from its surroundings; tests replace each part.
struct TQueuedWriteFileEnv {
  std::shared_ptr<platform::FileSystem> fs = platform::DefaultFileSystem();
  // Local date and time, for day rotation and the day a new file belongs to.
  std::function<platform::LocalTime()> now = platform::NowLocal;
  // How long destruction waits for the thread to start and to end.
  uint32_t threadWaitMs = 200000;
  // The longest a writer waits for room in a full ring.
  uint32_t roomWaitMs = 2000;
  // How often the thread tries again while bytes wait for a file that took none.
  uint32_t retryMs = 1000;
  // How long the thread rests after a commit that raised, unless a write wakes it.
  uint32_t errorPauseMs = 2000;
};

class TQueuedWriteFileThread;

class TQueuedWriteFile : public TInterfacedObject, public ITransportStream {
 public:
  // aFileName: the log file (made absolute; its folder is created at once, best
  // effort). aFileLimit: size limit in bytes, 0 none; -1 daily files without a
  // limit; -2 and below daily files also limited to -aFileLimit bytes.
  // aArchiveFiles: rotated files kept (at most 999; 0 or less: one backup).
  // aQueueSize: the ring's size in bytes (at least 2); it holds one byte less.
  TQueuedWriteFile(const std::u16string& aFileName, int32_t aFileLimit, int32_t aArchiveFiles,
                   int32_t aQueueSize, TQueuedWriteFileOptions aOptions, TQueuedWriteFileEnv aEnv = {});

  int32_t ORB_STDCALL QueryInterface(const TGUID& iid, void** out) override;
  uint32_t ORB_STDCALL AddRef() override { return AddRefObject(); }
  uint32_t ORB_STDCALL Release() override { return ReleaseObject(); }

  // Queues Count bytes and returns Count.
  int32_t ORB_STDCALL Write(const void* Buffer, int32_t Count) override;
  // Refused: EAssertionFailed.
  int32_t ORB_STDCALL Read(void* Buffer, int32_t Count) override;
  int64_t ORB_STDCALL Seek(int64_t Offset, uint16_t Origin) override;
  void ORB_STDCALL SetSize(int64_t NewSize) override;

  const std::u16string& FileName() const;
  int32_t FileLimit() const;
  int32_t ArchiveFiles() const;
  TQueuedWriteFileOptions Options() const;

  struct Core;  // the state the writer thread shares

 protected:
  // Stops the thread after it has written what is queued, then closes the file.
  ~TQueuedWriteFile() override;
  // Waits for room in the ring; false when none came within the room period or
  // the writer is being destroyed. In test mode there is nothing to wait on.
  virtual bool WaitForSpace();

 private:
  std::shared_ptr<Core> core_;
  // One whole write at a time.
  platform::Mutex WriteCs;
  std::unique_ptr<TQueuedWriteFileThread> FQueuedWriteFileThread;
};

// The writer thread: starts at once and serves one writer. It co-owns the
// writer's state, so a thread that destruction gave up on touches nothing
// freed.
class TQueuedWriteFileThread {
 public:
  explicit TQueuedWriteFileThread(std::shared_ptr<TQueuedWriteFile::Core> core);
  // True when the thread ended within timeoutMs.
  bool WaitFor(uint32_t timeoutMs);
  // Lets the thread run on and end by itself.
  void FreeOnTerminate();

 private:
  platform::Thread thread_;
};
