#pragma once
// The shared write-only byte-stream interface. Operations report failures by
// raising (inside the module); the log writer accepts only Write.
#include <cstdint>

#include "standart/stdtypes/Unknown.h"

// {0BB9C771-AC48-4546-B497-4A975A577A24}
inline constexpr TGUID IID_ITransportStream = {
    0x0BB9C771, 0xAC48, 0x4546, {0xB4, 0x97, 0x4A, 0x97, 0x5A, 0x57, 0x7A, 0x24}};

class ITransportStream : public IUnknown {
 public:
  virtual int32_t ORB_STDCALL Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t ORB_STDCALL Write(const void* Buffer, int32_t Count) = 0;
  virtual int64_t ORB_STDCALL Seek(int64_t Offset, uint16_t Origin) = 0;
  virtual void ORB_STDCALL SetSize(int64_t NewSize) = 0;

 protected:
  ~ITransportStream() = default;
};
