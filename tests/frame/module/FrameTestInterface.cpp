// The registered class of the frame's test module: the smallest interface
// class, with one more COM interface (iTQ3XMLClient) sharing its count, whose
// deliveries are commands that exercise the frame's calls into the host.
// Each command leaves its answer in LastErrorParams[1], where the host reads
// it through GetLastErrorParams.
#include <string>

#include "frame/InterfaceClass.h"
#include "frame/InterfaceCommon.h"
#include "frame/Registry.h"
#include "frame/XmlQuery.h"
#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"
#include "standart/stdtypes/Format.h"

namespace {

class TFrameTestInterface : public tInterfaceCommon, public iTQ3XMLClient {
 public:
  explicit TFrameTestInterface(int32_t aNumber) : tInterfaceCommon(aNumber) {
    // The host parameter is read at each construction, with 0 as its default, so creation succeeds
    // until a test sets it. A throw here means that no object comes into being.
    if (GetIntSysParameter(0, "#TEST#CreateThrows", 0) != 0) throw Exception("construction failed");
  }

  ORB_SHARED_IUNKNOWN

  static void FillDLLInfo(tDLLInfo& DLLInfo, const tInterfaceClass& Class) {
    // The base goes first, so whatever it leaves in the description is replaced by the text below.
    tInterfaceCommon::FillDLLInfo(DLLInfo, Class);
    const std::string text = "Frame test interface";
    // The text is length-prefixed: the length byte becomes 20 here and no closing zero is written.
    // The bytes after the text stay as the host left them.
    DLLInfo.Description.Length = static_cast<uint8_t>(text.size());
    text.copy(DLLInfo.Description.Text, text.size());
  }

  int32_t Initialize() override {
    if (GetIntSysParameter(0, "#TEST#InitThrows", 0) != 0) throw Exception("initialize failed");
    return GetIntSysParameter(0, "#TEST#InitResult", 0);
  }

  std::u16string About() override { return u"Frame test about"; }
  // Three characters outside ASCII, seven bytes of UTF-8.
  std::u16string LinkInfo() override { return u"\u00e9\u20ac\u00fc"; }

  int32_t ORB_STDCALL OnReceiveXml(const char16_t* XML) override {
    return Guarded([&] {
      const std::u16string text = XML ? XML : u"";
      const size_t colon = text.find(u':');
      const std::u16string command = text.substr(0, colon);
      const std::u16string arg = colon == std::u16string::npos ? u"" : text.substr(colon + 1);
      const std::string name = platform::Utf16ToUtf8(arg);
      std::u16string answer;
      if (command == u"query") {
        answer = SendXmlQuery(name);
      } else if (command == u"intsys") {
        answer = DecimalText(GetIntSysParameter(0, name, -1));
      } else if (command == u"strsys") {
        answer = platform::AnsiToUtf16(GetStrSysParameter(0, name, "<default>"));
      } else if (command == u"intset") {
        answer = DecimalText(GetIntSetting(std::stoi(name), -1));
      } else if (command == u"strset") {
        answer = platform::AnsiToUtf16(GetStrSetting(std::stoi(name), "<default>"));
      } else if (command == u"slot") {
        answer = DecimalText(frame::RegistrySlotOf(this));
      } else if (command == u"throw") {
        throw Exception(name);
      } else {
        return kFunctionNotImplemented;
      }
      SetLastErrorParam(1, answer);
      return kResultOk;
    });
  }

 protected:
  void* QueryOwnInterface(const TGUID& iid) override {
    // The cast matters: the second base lies at another address inside the object, and a plain
    // void* from this would give the caller the wrong method table.
    if (iid == IID_iTQ3XMLClient) return static_cast<iTQ3XMLClient*>(this);
    return nullptr;
  }
};

// Objects of one file are built from top to bottom, so the class has to stand above the
// registration that takes it.
const tInterfaceClassOf<TFrameTestInterface> kTestClass;
const tInterfaceClassRegistration kRegistration(kTestClass);

}  // namespace
