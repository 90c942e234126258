#include "common.lib/QueuedWriteFile.h"

#include <algorithm>
#include <cstring>

#include "common.lib/QueuedWriteFileCore.h"
#include "platform/codepage.h"
#include "platform/last_error.h"
#include "standart/stdtypes/Exception.h"

namespace {

constexpr uint32_t kRoomWaitMs = 2000;       // the longest a writer waits for room
constexpr uint32_t kRetryMs = 1000;          // retry interval while bytes are pending
constexpr uint32_t kErrorPauseMs = 2000;     // pause after a commit that raised
constexpr const char* kUnit = " (common.lib\\QueuedWriteFile)";

[[noreturn]] void Assert(const std::string& message) { throw EAssertionFailed(message + kUnit); }

std::u16string FileError(const char* what, const std::string& path, int code = platform::LastOsError()) {
  const std::string reason = platform::OsErrorMessage(code);
  return platform::Utf8ToUtf16(std::string(what) + " " + path + ": " + reason);
}

}  // namespace

// ---- shared state -------------------------------------------------------

TQueuedWriteFile::Core::Core(const std::u16string& fileName, int32_t fileLimit, int32_t archiveFiles,
                             int32_t queueSize, TQueuedWriteFileOptions options, TQueuedWriteFileEnv e)
    : FOptions(options),
      FFileName(platform::Utf8ToUtf16(platform::AbsolutePath(platform::Utf16ToUtf8(fileName)))),
      path(platform::Utf16ToUtf8(FFileName)),
      env(std::move(e)) {
  // Best effort: a folder that cannot be made shows later as a commit error.
  env.fs->CreateFolders(platform::FolderOf(path));
  if (fileLimit >= 0) {
    FFileLimit = fileLimit;
  } else {
    FFileLimit = fileLimit == -1 ? 0 : (fileLimit == INT32_MIN ? INT32_MAX : -fileLimit);
    FOptions.Include(qwfoSwitchByDate);
  }
  if (FOptions.Has(qwfoNewNaming)) FOptions.Include(qwfoSwitchByDate);
  FArchiveFiles = std::min(archiveFiles, 999);
  if (queueSize < 2) Assert("The queue of TQueuedWriteFile needs at least 2 bytes");
  FQueue.resize(static_cast<size_t>(queueSize));
  if (!FOptions.Has(qwfoTestMode)) {
    FWritedEvent = std::make_unique<platform::AutoResetEvent>(false);
    FSpaceEvent = std::make_unique<platform::ManualResetEvent>(true);
    FStartedEvent = std::make_unique<platform::ManualResetEvent>(false);
  }
}

void TQueuedWriteFile::Core::SignalSpace() {
  if (FSpaceEvent) FSpaceEvent->Set();
}

void TQueuedWriteFile::Core::SignalWritten() {
  if (FWritedEvent) FWritedEvent->Set();
}

void TQueuedWriteFile::Core::RecordError(const std::u16string& message) {
  platform::Lock lock(cs);
  FAsyncCommitErrorMessage = message;
  FAsyncCommitError = true;
  // A writer waiting for room wakes, finds the error and gives up at once.
  SignalSpace();
}

std::u16string TQueuedWriteFile::Core::RecordedError() {
  platform::Lock lock(cs);
  return FAsyncCommitErrorMessage;
}

int32_t TQueuedWriteFile::Core::Room() {
  platform::Lock lock(cs);
  return FreeSpace();
}

bool TQueuedWriteFile::Core::Pending() {
  platform::Lock lock(cs);
  return UsedSpace() > 0;
}

CalendarDate TQueuedWriteFile::Core::Today() const {
  const platform::LocalTime now = env.now();
  return {now.year, now.month, now.day};
}

bool TQueuedWriteFile::Core::OpenFile() {
  if (env.fs->Exists(path)) {
    const platform::LocalTime modified = platform::ToLocal(env.fs->ModificationTime(path).value_or(0));
    FStreamOpenTime = {modified.year, modified.month, modified.day};
    FStream = env.fs->OpenExisting(path);
    if (!FStream) throw EInOutError(platform::Utf16ToUtf8(FileError("Cannot open log file", path)));
    return NeedSwitch();
  }
  env.fs->CreateFolders(platform::FolderOf(path));
  FStream = env.fs->Create(path);
  if (!FStream) throw EInOutError(platform::Utf16ToUtf8(FileError("Cannot create log file", path)));
  FStreamOpenTime = Today();
  return false;
}

bool TQueuedWriteFile::Core::NeedSwitch() {
  if (FFileLimit > 0 && FStream && FStream->Size() > FFileLimit) return true;
  // Any later calendar day, not 24 hours.
  return Has(qwfoSwitchByDate) && Today() > FStreamOpenTime;
}

bool TQueuedWriteFile::Core::CommitOnce() {
  int32_t used;
  {
    platform::Lock lock(cs);
    used = UsedSpace();
    if (used == 0) {
      SignalSpace();
      return false;
    }
  }
  const int32_t size = Size();
  bool switchDue = false;
  // A rotation that fails before the batch must not keep the batch from the
  // live file: its error is recorded after the bytes are written.
  std::u16string switchError;
  int writeError = 0;  // the system's code of a write the file did not take whole
  auto writeFrom = [&](int32_t head, size_t want) {
    const size_t took = FStream->Write(&FQueue[static_cast<size_t>(head)], want);
    if (took < want) writeError = platform::LastOsError();
    return took;
  };
  bool shortWrite = false;
  try {
    if (!FStream && OpenFile()) {
      CloseFile();
      try {
        SwitchFile();
      } catch (const std::exception& e) {
        switchError = platform::Utf8ToUtf16(e.what());
      }
      OpenFile();
    }
    do {
      int32_t head;
      {
        platform::Lock lock(cs);
        head = FHead;
      }
      if (used > size - head) {
        const size_t want = static_cast<size_t>(size - head);
        const size_t took = writeFrom(head, want);
        platform::Lock lock(cs);
        FHead += static_cast<int32_t>(took);
        if (took > 0) SignalSpace();
        if (took < want) {
          shortWrite = true;
          break;
        }
        FHead = 0;
        head = 0;
        used = UsedSpace();
      }
      const size_t want = static_cast<size_t>(used);
      const size_t took = writeFrom(head, want);
      {
        platform::Lock lock(cs);
        FHead += static_cast<int32_t>(took);
        if (FHead == size) FHead = 0;
        if (took > 0) SignalSpace();
        used = UsedSpace();
      }
      if (took < want) {
        shortWrite = true;
        break;
      }
      switchDue = NeedSwitch();
    } while (used > 0 && !switchDue);
  } catch (...) {
    CloseFile();
    throw;
  }
  if (shortWrite) {
    // The file took nothing more (full disk, lost medium): keep the bytes
    // queued and record why, so writers that find the ring full do not wait.
    const std::u16string error = FileError("Cannot write log file", path, writeError);
    if (!Has(qwfoKeepOpened)) CloseFile();
    RecordError(error);
    return false;
  }
  if (!Has(qwfoKeepOpened) || switchDue) CloseFile();
  if (switchDue) SwitchFile();
  if (switchError.empty())
    FAsyncCommitError = false;
  else
    RecordError(switchError);
  return switchDue && used > 0;
}

void TQueuedWriteFile::Core::Commit() {
  // A rotation ends one pass; the bytes still queued go into the new file.
  while (CommitOnce()) {
  }
}

void TQueuedWriteFile::Core::AsyncCommit(bool pause) {
  try {
    Commit();
    return;
  } catch (const std::exception& e) {
    RecordError(platform::Utf8ToUtf16(e.what()));
  } catch (...) {
    RecordError(u"Unknown error in the log file writer");
  }
  if (pause && FWritedEvent->Wait(kErrorPauseMs)) FWritedEvent->Set();
}

void TQueuedWriteFile::Core::Execute() {
  FStartedEvent->Set();
  while (!terminated) {
    // While bytes wait for a disk that took none, try again every second.
    FWritedEvent->Wait(Pending() ? kRetryMs : platform::kInfinite);
    AsyncCommit(true);
  }
  AsyncCommit(false);
  CloseFile();
}

// ---- the writer thread ---------------------------------------------------

TQueuedWriteFileThread::TQueuedWriteFileThread(std::shared_ptr<TQueuedWriteFile::Core> core)
    : thread_([core = std::move(core)] { core->Execute(); }) {}

bool TQueuedWriteFileThread::WaitFor(uint32_t timeoutMs) { return thread_.WaitFor(timeoutMs); }

void TQueuedWriteFileThread::FreeOnTerminate() { thread_.Detach(); }

// ---- the stream ----------------------------------------------------------

TQueuedWriteFile::TQueuedWriteFile(const std::u16string& aFileName, int32_t aFileLimit, int32_t aArchiveFiles,
                                   int32_t aQueueSize, TQueuedWriteFileOptions aOptions, TQueuedWriteFileEnv aEnv)
    : core_(std::make_shared<Core>(aFileName, aFileLimit, aArchiveFiles, aQueueSize, aOptions, std::move(aEnv))) {
  if (!core_->Has(qwfoTestMode)) FQueuedWriteFileThread = std::make_unique<TQueuedWriteFileThread>(core_);
}

TQueuedWriteFile::~TQueuedWriteFile() {
  Core& c = *core_;
  if (FQueuedWriteFileThread) {
    c.destroying = true;
    c.SignalSpace();
    c.FStartedEvent->Wait(c.env.threadWaitMs);
    c.terminated = true;
    c.SignalWritten();
    if (!FQueuedWriteFileThread->WaitFor(c.env.threadWaitMs)) {
      // The thread keeps the state alive until it ends; the file is its own.
      FQueuedWriteFileThread->FreeOnTerminate();
      return;
    }
    FQueuedWriteFileThread.reset();
  }
  c.CloseFile();
}

int32_t TQueuedWriteFile::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return kE_NOINTERFACE;
  if (iid == IID_IUnknown || iid == IID_ITransportStream) {
    *out = static_cast<ITransportStream*>(this);
    AddRef();
    return kS_OK;
  }
  *out = nullptr;
  return kE_NOINTERFACE;
}

int32_t TQueuedWriteFile::Write(const void* Buffer, int32_t Count) {
  Core& c = *core_;
  platform::Lock writeLock(WriteCs);
  const auto* bytes = static_cast<const uint8_t*>(Buffer);
  const int32_t size = c.Size();
  int32_t done = 0;
  while (done < Count) {
    bool mustWait = false;
    {
      platform::Lock lock(c.cs);
      const int32_t free = c.FreeSpace();
      if (free > 0) {
        int32_t n = std::min(free, Count - done);
        const int32_t room = size - c.FTail;
        if (n >= room) {
          std::memcpy(&c.FQueue[static_cast<size_t>(c.FTail)], bytes + done, static_cast<size_t>(room));
          n -= room;
          done += room;
          c.FTail = 0;
        }
        if (n > 0) {
          std::memcpy(&c.FQueue[static_cast<size_t>(c.FTail)], bytes + done, static_cast<size_t>(n));
          c.FTail += n;
          done += n;
        }
      } else {
        mustWait = true;
        if (c.FSpaceEvent) c.FSpaceEvent->Reset();
      }
    }
    if (c.Has(qwfoTestMode)) {
      c.Commit();
      if (mustWait && c.Room() > 0) continue;
    }
    if (!mustWait) continue;
    if (!c.FAsyncCommitError) {
      if (done > 0) c.SignalWritten();
      if (WaitForSpace()) continue;
      // No room in time: later writers must not wait as well.
      if (!c.FAsyncCommitError) c.RecordError(u"The log file writer made no room in the queue in time");
    }
    if (c.Has(qwfoWriteFailIgnore)) {
      done = Count;
    } else {
      throw EStreamError(platform::Utf16ToUtf8(c.RecordedError()));
    }
  }
  c.SignalWritten();
  return std::max(Count, 0);
}

bool TQueuedWriteFile::WaitForSpace() {
  Core& c = *core_;
  if (!c.FSpaceEvent) Assert("TQueuedWriteFile has no space event to wait on");
  if (c.destroying) return false;
  return c.FSpaceEvent->Wait(kRoomWaitMs) && !c.destroying;
}

int32_t TQueuedWriteFile::Read(void*, int32_t) { Assert("Can not read from TQueuedWriteFile stream"); }

int64_t TQueuedWriteFile::Seek(int64_t, uint16_t) { Assert("Can not seek in TQueuedWriteFile stream"); }

void TQueuedWriteFile::SetSize(int64_t) { Assert("Can not set size for TQueuedWriteFile stream"); }

const std::u16string& TQueuedWriteFile::FileName() const { return core_->FFileName; }
int32_t TQueuedWriteFile::FileLimit() const { return core_->FFileLimit; }
int32_t TQueuedWriteFile::ArchiveFiles() const { return core_->FArchiveFiles; }
TQueuedWriteFileOptions TQueuedWriteFile::Options() const { return core_->FOptions; }
