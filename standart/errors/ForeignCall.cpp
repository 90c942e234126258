#include "standart/errors/ForeignCall.h"

#include <cstdio>
#include <exception>

#include "standart/errors/ErrorInfo.h"
#include "standart/stdtypes/Exception.h"

void ThrowForeignFault(const platform::HostFault& fault) {
  char message[40];
  std::snprintf(message, sizeof message, "External exception %X", static_cast<unsigned>(fault.code));
  throw EExternalException(message, fault.address);
}

void ThrowCaughtAsForeignFailure() {
  const std::exception_ptr caught = std::current_exception();
  throw EExternalException(GetExceptionMessage(caught), ExceptionThrowSite(caught));
}
