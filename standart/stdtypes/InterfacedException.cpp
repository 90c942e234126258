/*
 * Answers interface queries with the exception object itself and hands out its class name as a
 * length-prefixed string cut to 255 characters.
 */
#include "standart/stdtypes/InterfacedException.h"

int32_t ORB_STDCALL tInterfacedException::QueryInterface(const TGUID& iid, void** out) {
  if (iid == IID_IUnknown || iid == IID_IExceptionInfo) {
    *out = static_cast<IExceptionInfo*>(this);
    return kS_OK;
  }
  *out = nullptr;
  return kE_NOINTERFACE;
}

TShortString ORB_STDCALL tInterfacedException::GetExceptionClassName() {
  TShortString name{};
  SetShortString(name, ClassName());
  return name;
}
