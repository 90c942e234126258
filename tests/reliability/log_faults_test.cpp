// The module's log under faults of the file system: a folder that cannot be
// created, a disk that fills up and is freed, a log file deleted or moved
// away while the module runs, a rotation whose rename fails. The host's calls
// return, every title command is sent, and no queued line is lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "service_fixture.h"
#include "standart/faults32/faults32_control.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

std::u16string Numbered(int n) {
  return Delivery(OrderDocument(u"11", u"<Station code=\"1\" name=\"Hall cash 1\"/><Order orderName=\"order-" +
                                           std::u16string(std::u16string(u"0123456789").substr(size_t(n / 10), 1)) +
                                           std::u16string(u"0123456789").substr(size_t(n % 10), 1) +
                                           u"\" seqNumber=\"1\"/>"));
}

// The numbers of the documents whose received line ("OnReceiveXml: ...") is
// in the log, in the log's order.
std::vector<int> Received(const std::string& log) {
  static const std::regex kReceived(R"re(OnReceiveXml: [^\r]*?orderName="order-(\d\d)")re");
  std::vector<int> numbers;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), kReceived); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoi((*it)[1].str()));
  return numbers;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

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

class LogFaults : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    faults32_reset();
  }
};

class UnwritableLog : public LogFaults, public ::testing::WithParamInterface<bool> {};

// Below a regular file no folder can be made, not even by root. More than
// the ring's 1 MiB is logged, so the writer also finds its ring full.
TEST_P(UnwritableLog, LosesOnlyTheLogAndNeverStallsTheHost) {
  std::ofstream(folder_ / "file") << "a file, not a folder";
  Start(/*testMode=*/GetParam(), /*logLevel=*/256, (folder_ / "file" / "sub" / "title.log").string());
  const std::u16string padding(40000, u'p');
  constexpr int kDocuments = 30;
  for (int n = 0; n < kDocuments; ++n) {
    EXPECT_EQ(Deliver(Delivery(OrderDocument(u"11", u"<Station code=\"1\" name=\"" + padding + u"\"/>"))), 0);
  }
  EXPECT_EQ(Commands(kDocuments).size(), size_t(kDocuments));
  Stop();
  EXPECT_EQ(faults32_record_count(), 0) << "a lost log line is no error report";
}

INSTANTIATE_TEST_SUITE_P(Modes, UnwritableLog, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

// A real full disk: a small tmpfs filled to the last byte, then freed. Lines
// queued meanwhile reach the file, in order, once there is room again.
TEST_F(LogFaults, AFullDiskThatIsFreedLosesNoLine) {
  const fs::path mnt = folder_ / "mnt";
  fs::create_directories(mnt);
  Mount tmpfs("mount -t tmpfs -o size=512k orbvidt-test " + mnt.string(), mnt.string());
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root with mount permission";
  Shell("dd if=/dev/zero of=" + (mnt / "filler").string() + " bs=4k 2>/dev/null");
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

struct DisappearingCase {
  const char* name;
  bool moved;  // moved away rather than deleted
};

void PrintTo(const DisappearingCase& c, std::ostream* os) { *os << c.name; }

class DisappearingLog : public LogFaults, public ::testing::WithParamInterface<DisappearingCase> {};

// The file is closed after each batch, so the next line starts a new one;
// a file moved away keeps what it had.
TEST_P(DisappearingLog, TheNextLineStartsANewFile) {
  Start(/*testMode=*/true, /*logLevel=*/2);
  EXPECT_EQ(Deliver(Numbered(1)), 0);
  if (GetParam().moved) {
    fs::rename(logPath_, folder_ / "moved.log");
  } else {
    fs::remove(logPath_);
  }
  EXPECT_EQ(Deliver(Numbered(2)), 0);
  EXPECT_EQ(Commands(2).size(), 2u);
  Stop();
  EXPECT_EQ(Received(LogText()), Range(2, 2));
  if (GetParam().moved) {
    EXPECT_EQ(Received(ReadText(folder_ / "moved.log")), Range(1, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DisappearingLog,
                         ::testing::Values(DisappearingCase{"Deleted", false}, DisappearingCase{"MovedAway", true}),
                         [](const auto& info) { return std::string(info.param.name); });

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
