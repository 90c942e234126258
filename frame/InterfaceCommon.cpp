#include "frame/InterfaceCommon.h"

#include <algorithm>

#include "frame/Registry.h"
#include "platform/codepage.h"
#include "platform/module.h"
#include "standart/stdtypes/Exception.h"
#include "standart/stdtypes/Format.h"

namespace {

constexpr char16_t kExceptionFormat[] = u"Exception \"%s\"";
// Counts the closing NUL, so a format is read up to 1023 characters.
constexpr int32_t kErrorTextCapacity = 1024;

// The object's class when it was not made by a registered class.
const tInterfaceClassOf<tInterfaceCommon> kBaseClass;

}  // namespace

tInterfaceCommon::tInterfaceCommon(int32_t aNumber) : Number(aNumber) {}

tInterfaceCommon::~tInterfaceCommon() { frame::RegistryLeave(this); }

void tInterfaceCommon::FillDLLInfo(tDLLInfo& DLLInfo, const tInterfaceClass& Class) {
  const int32_t version = Class.CurrentDLLVersion();
  // Raises instead of truncating: 65535 passes, while 65536 would become 0 in the 16-bit field.
  if (version < 0 || version > 0xFFFF) throw EAssertionFailed("CurrentDLLVersion does not fit in 16 bits");
  DLLInfo.DLLtype = kDLLtypeServerInterface;
  DLLInfo.DLLVersion = static_cast<uint16_t>(version);
}

// FClass is set only after the constructor has returned, so a constructor that calls this gets the
// base class and its versions.
const tInterfaceClass& tInterfaceCommon::Class() const { return FClass ? *FClass : kBaseClass; }

int32_t ORB_STDCALL tInterfaceCommon::QueryInterface(const TGUID& iid, void** out) {
  if (out == nullptr) return kE_POINTER;
  *out = nullptr;
  // A derived class that fails to answer offers nothing.
  return frame::GuardedCall(kE_NOINTERFACE, frame::kRecordNothing, [&] {
    void* found = nullptr;
    if (iid == IID_IUnknown || iid == IID_iTQ3CommonInterface || iid == IID_iTQ3ServerInterface) {
      // The same pointer answers all three identifiers, which keeps the object's IUnknown identity
      // unique as COM requires.
      found = static_cast<iTQ3ServerInterface*>(this);
    } else {
      found = QueryOwnInterface(iid);
    }
    if (found == nullptr) return kE_NOINTERFACE;
    // The reference is counted before the pointer is handed out; on each failing path out stays
    // null and nothing is counted.
    AddRefObject();
    *out = found;
    return kS_OK;
  });
}

void* tInterfaceCommon::QueryOwnInterface(const TGUID&) { return nullptr; }

void ORB_STDCALL tInterfaceCommon::GetErrorMessageFormat(int32_t err, char16_t* Buffer, int32_t MaxLen) {
  GuardedVoid([&] {
    // MaxLen is the capacity: at most MaxLen - 1 characters, then the NUL.
    if (Buffer == nullptr || MaxLen <= 0) return;
    std::u16string_view format = err == kExceptionRaised ? kExceptionFormat : u"";
    // With MaxLen 5 the host gets "Exce" and the NUL, with MaxLen 1 only the NUL.
    const size_t count = std::min(format.size(), static_cast<size_t>(MaxLen - 1));
    std::copy_n(format.data(), count, Buffer);
    Buffer[count] = u'\0';
  });
}

void ORB_STDCALL tInterfaceCommon::GetLastErrorParams(tErrorParams* ErrorParams) {
  GuardedVoid([&] {
    if (ErrorParams == nullptr) return;
    platform::MutexLock lock(FErrorCs);
    for (int i = 0; i < 5; ++i) (*ErrorParams)[i] = LastErrorParams[i].c_str();
  });
}

std::u16string tInterfaceCommon::LastInterfaceErrorText(int32_t err) {
  char16_t buffer[kErrorTextCapacity];
  GetErrorMessageFormat(err, buffer, kErrorTextCapacity);
  const std::u16string_view format(buffer);
  if (format.empty()) {
    const std::string text = ResultCodeText(err);
    return platform::AnsiToUtf16(text);
  }
  platform::MutexLock lock(FErrorCs);
  // A format that does not match its five texts is shown as it stands.
  return FormatStrict(format, LastErrorParams).value_or(std::u16string(format));
}

void tInterfaceCommon::SetLastErrorParam(int index, const std::u16string& text) {
  if (index < 0 || index >= 5) return;
  platform::MutexLock lock(FErrorCs);
  LastErrorParams[index] = text;
}

std::u16string tInterfaceCommon::LastErrorParam(int index) const {
  if (index < 0 || index >= 5) return {};
  platform::MutexLock lock(FErrorCs);
  return LastErrorParams[index];
}

void ORB_STDCALL tInterfaceCommon::GetInterfaceInfo(int32_t param, char** Info) {
  GuardedVoid([&] {
    if (Info == nullptr) return;
    std::u16string text;
    switch (param) {
      case -1:
        text = DecimalText(Class().CurrentDLLVersion());
        break;
      case -2:
        text = About();
        break;
      case -3:
        text = DecimalText(Class().ProtocolVersion());
        break;
      case -4:
        text = platform::Utf8ToUtf16(platform::ModuleFileName());
        break;
      case -5:
        text = Class().InfoFlag() ? u"1" : u"0";
        break;
      case -6:
        text = LinkInfo();
        break;
      case -7:
        text = DecimalText(Number);
        break;
      default:
        break;
    }
    // An unknown param leaves text empty, and SetHostString then does not touch *Info.
    SetHostString(Info, text);
  });
}
