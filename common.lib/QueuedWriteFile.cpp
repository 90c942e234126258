#include "common.lib/QueuedWriteFile.h"

#include <algorithm>
#include <span>

#include "common.lib/QueuedWriteFileCore.h"
#include "platform/codepage.h"
#include "platform/last_error.h"
#include "standart/stdtypes/Exception.h"

namespace {

constexpr uint32_t kGatherMs = 1;  // how long the first bytes wait for more
constexpr const char* kUnit = " (common.lib\\QueuedWriteFile)";

[[noreturn]] void Assert(const std::string& message) { throw EAssertionFailed(message + kUnit); }

std::u16string FileError(const char* what, const std::string& path, int code = platform::LastOsError()) {
  const std::string reason = platform::OsErrorMessage(code);
  return platform::Utf8ToUtf16(std::string(what) + " " + path + ": " + reason);
}

size_t RingSize(int32_t queueSize) {
  if (queueSize < 2) Assert("The queue of TQueuedWriteFile needs at least 2 bytes");
  return static_cast<size_t>(queueSize);
}

}  // namespace

// ---- shared state -------------------------------------------------------

TQueuedWriteFile::Core::Core(const std::u16string& fileName, int32_t fileLimit, int32_t archiveFiles,
                             int32_t queueSize, TQueuedWriteFileOptions options, TQueuedWriteFileEnv e)
    : FQueue(RingSize(queueSize)),
      FOptions(options),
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
  platform::MutexLock lock(cs);
  FAsyncCommitErrorMessage = message;
  FAsyncCommitError = true;
  // A writer waiting for room wakes, finds the error and gives up at once.
  SignalSpace();
}

std::u16string TQueuedWriteFile::Core::RecordedError() {
  platform::MutexLock lock(cs);
  return FAsyncCommitErrorMessage;
}

size_t TQueuedWriteFile::Core::Room() {
  platform::MutexLock lock(cs);
  return FQueue.Free();
}

bool TQueuedWriteFile::Core::Pending() {
  platform::MutexLock lock(cs);
  return !FQueue.Empty();
}

bool TQueuedWriteFile::Core::HalfFull() {
  platform::MutexLock lock(cs);
  return FQueue.Used() >= FQueue.Size() / 2;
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
  {
    platform::MutexLock lock(cs);
    if (FQueue.Empty()) {
      SignalSpace();
      return false;
    }
  }
  bool switchDue = false;
  bool queued = true;  // bytes are still in the ring
  // A rotation that fails before the batch must not keep the batch from the
  // live file: its error is recorded after the bytes are written.
  std::u16string switchError;
  int writeError = 0;  // the system's code of a write the file did not take whole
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
      // One pass: what is queued in one file write, or two when it wraps.
      // Writers never touch these bytes, so they are written outside cs.
      std::span<const uint8_t> piece;
      bool wraps;
      {
        platform::MutexLock lock(cs);
        piece = FQueue.Front();
        wraps = FQueue.Used() > piece.size();
      }
      for (;;) {
        const size_t took = FStream->Write(piece.data(), piece.size());
        if (took < piece.size()) writeError = platform::LastOsError();
        platform::MutexLock lock(cs);
        FQueue.Pop(took);
        if (took > 0) SignalSpace();
        queued = !FQueue.Empty();
        if (took < piece.size()) {
          shortWrite = true;
          break;
        }
        if (!wraps) break;
        piece = FQueue.Front();
        wraps = false;
      }
      if (shortWrite) break;
      switchDue = NeedSwitch();
    } while (queued && !switchDue);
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
  return switchDue && queued;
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
  // Destruction's wake-up may have been taken by the gathering wait: a writer
  // being destroyed does not rest.
  if (pause && !terminated && FWritedEvent->Wait(env.errorPauseMs)) FWritedEvent->Set();
}

void TQueuedWriteFile::Core::Execute() {
  FStartedEvent->Set();
  while (!terminated) {
    // While bytes wait for a disk that took none, try again every second.
    FWritedEvent->Wait(Pending() ? env.retryMs : platform::kInfinite);
    // Lines come in bursts: the first ones wait a moment for the rest, so
    // that a burst reaches the file in few writes and its writers wake this
    // thread once. A writer that takes the ring past half full ends the wait.
    if (!terminated && !HalfFull()) FWritedEvent->Wait(kGatherMs);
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
                                   int32_t aQueueSize, TQueuedWriteFileOptions aOptions,
                                   TQueuedWriteFileEnv aEnv)
    : core_(std::make_shared<Core>(aFileName, aFileLimit, aArchiveFiles, aQueueSize, aOptions,
                                   std::move(aEnv))) {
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
  platform::MutexLock writeLock(WriteCs);
  const auto* bytes = static_cast<const uint8_t*>(Buffer);
  const size_t count = Count > 0 ? static_cast<size_t>(Count) : 0;
  size_t done = 0;
  // The writer thread is woken by bytes that find the ring empty (it sleeps)
  // and by bytes that take the ring past half full (it may be gathering a
  // burst); otherwise it is committing and takes later bytes with the same
  // commit, or retrying on its own after a failed write.
  bool wake = count == 0;
  while (done < count) {
    bool mustWait = false;
    {
      platform::MutexLock lock(c.cs);
      const size_t half = c.FQueue.Size() / 2;
      const size_t before = c.FQueue.Used();
      const size_t taken = c.FQueue.Push(bytes + done, count - done);
      wake = wake || before == 0 || (before < half && before + taken >= half);
      done += taken;
      if (taken == 0) {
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
      done = count;
    } else {
      throw EStreamError(platform::Utf16ToUtf8(c.RecordedError()));
    }
  }
  // After a failed commit every write wakes it, so that the next one retries.
  if (wake || c.FAsyncCommitError) c.SignalWritten();
  return std::max(Count, 0);
}

bool TQueuedWriteFile::WaitForSpace() {
  Core& c = *core_;
  if (!c.FSpaceEvent) Assert("TQueuedWriteFile has no space event to wait on");
  if (c.destroying) return false;
  return c.FSpaceEvent->Wait(c.env.roomWaitMs) && !c.destroying;
}

int32_t TQueuedWriteFile::Read(void*, int32_t) { Assert("Can not read from TQueuedWriteFile stream"); }

int64_t TQueuedWriteFile::Seek(int64_t, uint16_t) { Assert("Can not seek in TQueuedWriteFile stream"); }

void TQueuedWriteFile::SetSize(int64_t) { Assert("Can not set size for TQueuedWriteFile stream"); }

const std::u16string& TQueuedWriteFile::FileName() const { return core_->FFileName; }
int32_t TQueuedWriteFile::FileLimit() const { return core_->FFileLimit; }
int32_t TQueuedWriteFile::ArchiveFiles() const { return core_->FArchiveFiles; }
TQueuedWriteFileOptions TQueuedWriteFile::Options() const { return core_->FOptions; }
