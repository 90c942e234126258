// The module's log under faults that only mounts can make: a disk that fills
// up and is freed, and a live file that cannot be renamed. Both need root.
#include "reliability/log_faults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace reliability {
namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system(command.c_str()); }

// A mount that is undone when the test ends; only root may mount.
class Mount {
 public:
  explicit Mount(const std::string& command, std::string target) : target_(std::move(target)) {
    mounted_ = Shell(command + " 2>/dev/null") == 0;
  }
  ~Mount() { Undo(); }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  bool mounted() const { return mounted_; }
  void Undo() {
    if (mounted_) Shell("umount " + target_);
    mounted_ = false;
  }

 private:
  std::string target_;
  bool mounted_ = false;
};

// A real full disk: a small tmpfs filled to the last byte, then freed. Lines
// queued meanwhile reach the file, in order, once there is room again.
TEST_F(LogFaults, AFullDiskThatIsFreedLosesNoLine) {
  const fs::path mnt = folder_ / "mnt";
  fs::create_directories(mnt);
  Mount tmpfs("mount -t tmpfs -o size=512k orbvidt-test " + mnt.string(), mnt.string());
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root with mount permission";
  {
    std::ofstream filler(mnt / "filler", std::ios::binary);
    const std::string block(4096, '\0');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  Start(/*testMode=*/false, /*logLevel=*/2, (mnt / "title.log").string());
  constexpr int kDocuments = 20;
  for (int n = 1; n <= kDocuments; ++n) EXPECT_EQ(Deliver(Numbered(n)), 0);
  EXPECT_EQ(Commands(kDocuments).size(), size_t(kDocuments));
  EXPECT_LT(fs::file_size(mnt / "title.log"), 200u) << "the disk is full";
  fs::remove(mnt / "filler");
  Stop();
  EXPECT_EQ(Received(LogText()), Range(1, kDocuments));
  EXPECT_TRUE(Contains(LogText(), "< Destroy"));
}

// The live file is due (past 10 MiB) but cannot be renamed: it is a mount
// point (rename answers EBUSY). The kept files stay as they are and every
// line is appended; once the rename works the rotation completes.
TEST_F(LogFaults, ARotationWhoseRenameFailsKeepsEveryFileAndLine) {
  const std::string live = logPath_;
  { std::ofstream(live) << "old live\r\n"; }
  fs::resize_file(live, 10485760 + 1);
  std::ofstream(folder_ / "title.tx1") << "kept 1";
  std::ofstream(folder_ / "title.tx2") << "kept 2";
  Mount bind("mount --bind " + live + " " + live, live);
  if (!bind.mounted()) GTEST_SKIP() << "a bind mount needs root with mount permission";

  Start(/*testMode=*/true, /*logLevel=*/2);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Deliver(Numbered(n)), 0);
  EXPECT_EQ(ReadText(folder_ / "title.tx1"), "kept 1");
  EXPECT_EQ(ReadText(folder_ / "title.tx2"), "kept 2");
  EXPECT_EQ(Received(ReadText(live)), Range(1, 3));

  bind.Undo();
  EXPECT_EQ(Deliver(Numbered(4)), 0);
  Stop();
  EXPECT_EQ(ReadText(folder_ / "title.tx2"), "kept 1") << "the rotation shifted the kept files once";
  const std::string rotated = ReadText(folder_ / "title.tx1");
  EXPECT_TRUE(rotated.starts_with("old live\r\n"));
  EXPECT_EQ(Received(rotated + ReadText(live)), Range(1, 4));
  EXPECT_EQ(Commands(4).size(), 4u);
}

}  // namespace
}  // namespace reliability
