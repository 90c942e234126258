// INITDLL as the 32-bit cash server calls it: module kind in ECX, arguments
// 4 to 6 pushed first to last and removed by the module, the description read
// at the contract's offsets of a 556-byte record.
#include <array>
#include <cstring>
#include <string>

#include "frame/ModuleFixture.h"

namespace {

using InitDllExactCall = ModuleFixture;

// The caller owes nothing to the module's own thunks; `drift` is how far ESP
// moved across the call (0 when the callee removed its 12 bytes).
uint8_t CallInitDllByHand(const void* code, int32_t kind, void* info, int32_t* errorCode, uint32_t& drift) {
  uint32_t result = 0;
  uint32_t frame = 0;
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "andl $-16, %%esp\n\t"
      "subl $4, %%esp\n\t"
      "movl %%esp, %%ebx\n\t"
      "pushl $0\n\t"
      "pushl %[info]\n\t"
      "pushl %[error]\n\t"
      "xorl %%eax, %%eax\n\t"
      "xorl %%edx, %%edx\n\t"
      "call *%%edi\n\t"
      "subl %%esp, %%ebx\n\t"
      "movl %%esi, %%esp\n\t"
      : "=a"(result), "=b"(drift), "=S"(frame)
      : "D"(code), "c"(kind), [info] "m"(info), [error] "m"(errorCode)
      : "edx", "memory", "cc");
  return static_cast<uint8_t>(result);
}

TEST_F(InitDllExactCall, FillsTheDescriptionAtTheContractsOffsets) {
  std::array<unsigned char, 556> record;
  record.fill(0xAB);
  int32_t errorCode = -1;
  uint32_t drift = 1;
  const void* code = module_->Export("INITDLL");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(CallInitDllByHand(code, 3, record.data(), &errorCode, drift), 1);
  EXPECT_EQ(drift, 0u);
  EXPECT_EQ(errorCode, -1);

  int32_t dllType = 0;
  uint16_t dllVersion = 0;
  std::memcpy(&dllType, &record[8], 4);
  std::memcpy(&dllVersion, &record[12], 2);
  EXPECT_EQ(dllType, 3);
  EXPECT_EQ(dllVersion, 1);
  const std::string description(reinterpret_cast<const char*>(&record[281]), record[280]);
  EXPECT_EQ(description, "Frame test interface");
  // Everything else stays as the host wrote it.
  for (size_t i = 0; i < record.size(); ++i) {
    const bool written = (i >= 8 && i < 14) || (i >= 280 && i < 281 + description.size());
    if (!written) {
      EXPECT_EQ(record[i], 0xAB) << "offset " << i;
    }
  }

  EXPECT_EQ(CallInitDllByHand(code, 5, record.data(), &errorCode, drift), 0);
  EXPECT_EQ(errorCode, 114);
  EXPECT_EQ(drift, 0u);
}

}  // namespace
