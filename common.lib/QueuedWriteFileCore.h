#pragma once
// The writer's state, shared by TQueuedWriteFile and its thread. Only
// QueuedWriteFile.cpp and QueuedWriteFileRotation.cpp use it.
#include <atomic>
#include <compare>
#include <memory>
#include <string>

#include "common.lib/ByteRing.h"
#include "common.lib/QueuedWriteFile.h"
#include "platform/critical_section.h"
#include "platform/event.h"

// A local calendar date: the day a log file belongs to.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

struct TQueuedWriteFile::Core {
  Core(const std::u16string& fileName, int32_t fileLimit, int32_t archiveFiles, int32_t queueSize,
       TQueuedWriteFileOptions options, TQueuedWriteFileEnv env);

  // Guards the positions of FQueue and the recorded error message; held for
  // single ring operations, never while writing the file.
  platform::Mutex cs;
  // Absent in test mode.
  std::unique_ptr<platform::AutoResetEvent> FWritedEvent;
  std::unique_ptr<platform::ManualResetEvent> FSpaceEvent;
  std::unique_ptr<platform::ManualResetEvent> FStartedEvent;
  ByteRing FQueue GUARDED_BY(cs);
  TQueuedWriteFileOptions FOptions;
  std::atomic<bool> FAsyncCommitError{false};
  std::u16string FAsyncCommitErrorMessage GUARDED_BY(cs);
  std::u16string FFileName;
  int32_t FFileLimit = 0;
  int32_t FArchiveFiles = 0;
  std::unique_ptr<platform::WritableFile> FStream;
  CalendarDate FStreamOpenTime;

  const std::string path;  // FFileName in UTF-8
  const TQueuedWriteFileEnv env;
  std::atomic<bool> terminated{false};
  std::atomic<bool> destroying{false};

  bool Has(TQueuedWriteFileOption o) const { return FOptions.Has(o); }

  void SignalSpace();
  void SignalWritten();
  void RecordError(const std::u16string& message);
  std::u16string RecordedError();
  bool Pending();   // bytes are queued
  bool HalfFull();  // at least half the ring is queued
  size_t Room();    // free bytes of the ring, under cs
  CalendarDate Today() const;

  // Writes what is queued, rotating as due, until the ring is empty or the
  // file takes nothing more.
  void Commit();
  // One pass of Commit; true when it rotated with bytes still queued.
  bool CommitOnce();
  // Commit in the writer thread: an error is recorded, never passed on.
  void AsyncCommit(bool pause);
  // Opens or creates the log file; true when an existing file is already due.
  bool OpenFile();
  bool NeedSwitch();
  void CloseFile() { FStream.reset(); }
  void Execute();

  // Rotation of the closed log file.
  void SwitchFile();
  void SwitchOldNaming();
  void SwitchNewNaming();
};
