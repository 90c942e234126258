#pragma once
// The error record handed to the error library: packed, little-endian, in the
// library's field order. Pointer-wide fields widen on 64-bit builds; ExcEBP
// and ErrAddr stay 32-bit.
#include <cstddef>
#include <cstdint>

#include "standart/stdtypes/ITransportStream.h"
#include "standart/stdtypes/ShortString.h"

enum tErrorStateType : uint8_t {
  esIgnoreStack,
  esNeedWriteHeader,
  esNoStackDump,
  esLogManyTimes,
  esNoAdditionToErrorText,
  esNoTranslate,
  esGetWinErrorOn0,
};
// A set of tErrorStateType: bit n stands for member n.
using tErrorState = uint8_t;

inline constexpr int32_t kOldExceptionLongTextSize = 4096;
inline constexpr int32_t kLongLastErrorMessageSize = 4096;  // UTF-16 units

#pragma pack(push, 1)
struct tNewErrorInfo {
  int32_t Size;
  int32_t Code;
  TShortString ErrorMessage;
  TShortString OldExceptionText;
  uint32_t ExcEBP;
  uint32_t ErrAddr;
  uint32_t WinErr;
  tErrorState State;
  uint8_t LogLevel;
  uint16_t reserved;
  ITransportStream* WriteTo;  // not owned; this module leaves it empty
  int32_t OldExceptionLongTextLen;
  char OldExceptionLongText[kOldExceptionLongTextSize];  // not terminated
  int32_t LongLastErrorMessageLen;
  char16_t LongLastErrorMessage[kLongLastErrorMessageSize];  // written by the library
  bool ToIgnoreOnce;
};
#pragma pack(pop)

namespace error_info_layout {
inline constexpr size_t kWiden = sizeof(void*) - 4;
static_assert(offsetof(tNewErrorInfo, Code) == 4);
static_assert(offsetof(tNewErrorInfo, ErrorMessage) == 8);
static_assert(offsetof(tNewErrorInfo, OldExceptionText) == 264);
static_assert(offsetof(tNewErrorInfo, ExcEBP) == 520);
static_assert(offsetof(tNewErrorInfo, ErrAddr) == 524);
static_assert(offsetof(tNewErrorInfo, WinErr) == 528);
static_assert(offsetof(tNewErrorInfo, State) == 532);
static_assert(offsetof(tNewErrorInfo, LogLevel) == 533);
static_assert(offsetof(tNewErrorInfo, reserved) == 534);
static_assert(offsetof(tNewErrorInfo, WriteTo) == 536);
static_assert(offsetof(tNewErrorInfo, OldExceptionLongTextLen) == 540 + kWiden);
static_assert(offsetof(tNewErrorInfo, OldExceptionLongText) == 544 + kWiden);
static_assert(offsetof(tNewErrorInfo, LongLastErrorMessageLen) == 4640 + kWiden);
static_assert(offsetof(tNewErrorInfo, LongLastErrorMessage) == 4644 + kWiden);
static_assert(offsetof(tNewErrorInfo, ToIgnoreOnce) == 12836 + kWiden);
static_assert(sizeof(tNewErrorInfo) == 12837 + kWiden);
static_assert(sizeof(bool) == 1);
}  // namespace error_info_layout
