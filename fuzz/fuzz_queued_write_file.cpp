// The queued write file against a real temporary folder: the input chooses
// the options, the size limit, the number of kept files and the ring's size,
// then a run of writes of chosen sizes and, now and then, a move of the clock
// to the next day. Without rotation the file must hold every byte written,
// in order.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "common.lib/QueuedWriteFile.h"
#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"

namespace {

namespace fs = std::filesystem;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() { return uint16_t(Byte() | (Byte() << 8)); }
  std::string Bytes(size_t n) {
    n = std::min(n, size_ - pos_);
    std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  TQueuedWriteFileOptions options;
  options.bits = in.Byte() & 0x3f;
  // Small limits, so that rotation happens; a negative one also rotates daily.
  const int32_t limit = int32_t(int16_t(in.Word())) / 16;
  const int32_t archives = in.Byte() % 6;
  const int32_t queue = 2 + in.Word() % 4096;

  static const fs::path folder =
      fs::temp_directory_path() / ("orbvidt-fuzz-qwf-" + std::to_string(std::random_device()()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The writer thread reads the clock while this thread moves it.
  std::atomic<int> days{0};
  TQueuedWriteFileEnv env;
  env.now = [&days] {
    const int d = days.load();
    return platform::LocalTime{2026, 1 + d / 28 % 12, 1 + d % 28, 12, 0, 0, 0};
  };

  std::string written;
  bool lost = false;
  {
    ComPtr<TQueuedWriteFile> writer(TInterfacedObject::Make<TQueuedWriteFile>(
        platform::Utf8ToUtf16((folder / "fuzz.log").string()), limit, archives, queue, options, env));
    while (!in.empty()) {
      const uint8_t op = in.Byte();
      if (op == 0xff) {
        ++days;
        continue;
      }
      const std::string bytes = in.Bytes(size_t(op) * 16 + in.Byte() % 16);
      try {
        if (writer->Write(bytes.data(), int32_t(bytes.size())) != int32_t(bytes.size())) std::abort();
        written += bytes;
      } catch (const Exception&) {
        lost = true;  // a write refused after a failed commit
      }
    }
  }
  const bool rotates = limit != 0 || options.Has(qwfoSwitchByDate) || options.Has(qwfoNewNaming);
  if (!rotates && !lost && ReadAll(folder / "fuzz.log") != written) std::abort();
  fs::remove_all(folder);
  return 0;
}
