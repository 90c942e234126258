/*
 * Maps a result code to a fixed English text for messages. It keeps no state, and each path
 * returns a string literal, so the caller never gets null and must not free the result.
 */
#include "frame/TQ3Contract.h"

const char* ResultCodeText(int32_t code) {
  switch (code) {
    case kInterfaceNotLoaded:
      return "Interface not loaded";
    case kFunctionNotImplemented:
      return "function not implemented";
    case kVersionNotSupported:
      return "Version not supported by interface";
    case kTimeoutOccur:
      return "Timeout occur";
    case kExceptionRaised:
      return "Exception raised";
    case kTargetDllNotLoaded:
      return "Target DLL not loaded";
    case kUnknownServerError:
      return "Unknown server error";
    case kInitializationError:
      return "Initialization error";
    case kIllegalCardFormat:
      return "Illegal card format";
    case kBadInterfaceParameters:
      return "Bad interface parameters";
    case kBadActDeviceParameters:
      return "Bad ActDevice parameters";
    case kDeviceNotFound:
      return "Device not found";
    case kDeviceReportError:
      return "Device report error";
    case kDeviceWasLocked:
      return "Device was locked";
    case kCardNotFound:
      return "Card not found";
    case kConfirmTransactionError:
      return "Confirm transaction error";
    case kRollbackTransactionError:
      return "Rollback transaction error";
    case kErrorConnectingToService:
      return "Error connecting to service";
    // Catches 0 (success) and numbers outside the list, but also three named codes that have no
    // text here: 10, 11 and 114. An empty result therefore does not mean success, so test the code
    // itself.
    default:
      return "";
  }
}
