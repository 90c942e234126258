// The log writer where only a POSIX system can show it: file modes, and a
// real full file system (a small tmpfs that only root can mount).
#include "common.lib/QueuedWriteFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common.lib/log_test_support.h"
#include "platform/codepage.h"

namespace {

using logtest::ReadAll;
using Writer = ComPtr<TQueuedWriteFile>;

// Uses no size limit and an empty env, so neither the fake clock nor the fault file system takes
// part.
Writer Make(const std::string& path, int32_t queue, TQueuedWriteFileOptions options) {
  return TInterfacedObject::Make<TQueuedWriteFile>(platform::Utf8ToUtf16(path), 0, 2, queue, options,
                                                   TQueuedWriteFileEnv{});
}

int32_t Put(TQueuedWriteFile* w, const std::string& bytes) {
  return w->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

class QueuedWriteFilePosix : public ::testing::Test {
 protected:
  logtest::TempFolder dir;
};

TEST_F(QueuedWriteFilePosix, NewFilesAreCreatedWithMode0640AndExistingOnesKeepTheirs) {
  namespace sfs = std::filesystem;
  const std::string log = dir / "titles.log";
  Writer w = Make(log, 64, {qwfoTestMode});
  Put(w.get(), "x\r\n");
  // Masking with perms::all leaves only the nine permission bits for the comparison.
  EXPECT_EQ(sfs::status(log).permissions() & sfs::perms::all,
            sfs::perms::owner_read | sfs::perms::owner_write | sfs::perms::group_read);
  const std::string other = dir / "other.log";
  logtest::WriteAll(other, "old\r\n");
  // Mode 0600 differs from the 0640 of new files, so a writer that reset the mode on reopening
  // would be noticed.
  sfs::permissions(other, sfs::perms::owner_read | sfs::perms::owner_write);
  Writer w2 = Make(other, 64, {qwfoTestMode});
  Put(w2.get(), "new\r\n");
  EXPECT_EQ(ReadAll(other), "old\r\nnew\r\n");
  EXPECT_EQ(sfs::status(other).permissions() & sfs::perms::all,
            sfs::perms::owner_read | sfs::perms::owner_write);
}

TEST_F(QueuedWriteFilePosix, RealFullFileSystemLosesNoQueuedLine) {
  const std::string mnt = dir / "mnt";
  std::filesystem::create_directory(mnt);
  if (Shell("mount -t tmpfs -o size=1m orbvidt-test " + mnt + " 2>/dev/null") != 0)
    GTEST_SKIP() << "mounting a tmpfs needs root with mount permission";
  // Declared before the writer, so on leaving the test the writer is released first and the
  // unmount follows, before the fixture removes its folder.
  struct Unmount {
    std::string at;
    ~Unmount() { Shell("umount " + at); }
  } unmount{mnt};

  const std::string filler = mnt + "/filler";
  {
    std::ofstream out(filler, std::ios::binary);
    const std::string chunk(4096, 'x');
    // Flushing after each chunk brings the full disk to light here. The block then closes the
    // stream, because a removed file frees its space only once nobody has it open.
    while (out.write(chunk.data(), chunk.size()) && out.flush()) {
    }
  }
  const std::string path = mnt + "/titles.log";
  // Without test mode, Write only queues. The 100 lines come to 9990 bytes, well within the 64 KiB
  // queue, so each Put must accept its whole line although the disk is full.
  Writer w = Make(path, 64 * 1024, {});
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    std::string line = "line " + std::to_string(i) + " " + std::string(90, '.') + "\r\n";
    EXPECT_EQ(Put(w.get(), line), static_cast<int32_t>(line.size()));
    expected += line;
  }
  // Frees the space, after which the writer must get the queued lines out without a further Write.
  std::filesystem::remove(filler);
  EXPECT_TRUE(logtest::EventuallyHolds(path, expected));
  // Compares once more after the release, so that closing the writer neither repeats nor cuts off
  // a line.
  w.reset();
  EXPECT_EQ(ReadAll(path), expected);
}

}  // namespace
