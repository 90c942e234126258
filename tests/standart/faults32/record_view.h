#pragma once
// Reads the error records that the test error library copied, at the byte
// offsets the library expects (not through the module's declaration).
#include <cstdint>
#include <cstring>
#include <string>

#include "standart/faults32/faults32_control.h"

namespace faults32 {

class RecordView {
 public:
  static constexpr size_t kWiden = sizeof(void*) - 4;

  explicit RecordView(const uint8_t* bytes) : bytes_(bytes) {}

  // The last record passed, or a view of nothing (valid() false).
  static RecordView Last() {
    const int32_t n = faults32_record_count();
    return RecordView(n > 0 ? faults32_record(n - 1) : nullptr);
  }

  bool valid() const { return bytes_ != nullptr; }
  int32_t Size() const { return Get<int32_t>(0); }
  int32_t Code() const { return Get<int32_t>(4); }
  std::string ErrorMessage() const { return Short(8); }
  std::string OldExceptionText() const { return Short(264); }
  uint32_t ExcEBP() const { return Get<uint32_t>(520); }
  uint32_t ErrAddr() const { return Get<uint32_t>(524); }
  uint32_t WinErr() const { return Get<uint32_t>(528); }
  uint8_t State() const { return Get<uint8_t>(532); }
  uint8_t LogLevel() const { return Get<uint8_t>(533); }
  uint16_t Reserved() const { return Get<uint16_t>(534); }
  uintptr_t WriteTo() const { return Get<uintptr_t>(536); }
  int32_t OldExceptionLongTextLen() const { return Get<int32_t>(540 + kWiden); }
  // The first n bytes of OldExceptionLongText.
  std::string OldExceptionLongText(size_t n) const {
    return std::string(reinterpret_cast<const char*>(bytes_ + 544 + kWiden), n);
  }
  int32_t LongLastErrorMessageLen() const { return Get<int32_t>(4640 + kWiden); }
  uint8_t ToIgnoreOnce() const { return Get<uint8_t>(12836 + kWiden); }

 private:
  template <class T>
  T Get(size_t offset) const {
    T value;
    std::memcpy(&value, bytes_ + offset, sizeof value);
    return value;
  }
  std::string Short(size_t offset) const {
    return std::string(reinterpret_cast<const char*>(bytes_ + offset + 1), bytes_[offset]);
  }

  const uint8_t* bytes_;
};

}  // namespace faults32
