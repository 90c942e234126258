#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/global_memory.h"
#include "standart/errors/ProcessErrorException.h"
#include "standart/stdtypes/ITransportStream.h"
#include "standart/stdtypes/InterfacedObject.h"

namespace {

TEST(FormatErrorText, PrefixesTheCodeUnlessTheTextIsComplete) {
  struct Case {
    int32_t code;
    std::u16string mes;
    std::u16string expected;
  };
  const Case cases[] = {
      {101, u"x", u"ORBERR(101):x"},
      {2433, u"", u"ORBERR(2433):"},
      {-7, u"neg", u"ORBERR(-7):neg"},
      {101, u"%s %d", u"ORBERR(101):%s %d"},
      {101, u"\u0001complete", u"complete"},
      {101, u"\u0001", u""},
      {101, u"a\u0001", u"ORBERR(101):a\u0001"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatErrorText(c.code, c.mes), c.expected);
}

struct QiCase {
  const char* name;
  const TGUID* iid;
  bool interfaced;  // offered by tInterfacedException
  bool param;       // offered by ProcessErrorException
};

TEST(InterfacedExceptions, OfferTheirInterfacesOnly) {
  const TGUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  const QiCase cases[] = {
      {"IUnknown", &IID_IUnknown, true, true},
      {"IExceptionInfo", &IID_IExceptionInfo, true, true},
      {"IExceptionParam", &IID_IExceptionParam, false, true},
      {"ITransportStream", &IID_ITransportStream, false, false},
      {"unknown", &other, false, false},
  };
  tInterfacedException plain(u"plain");
  ProcessErrorException process(101, u"x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts non-null, so that a refusal passes only if QueryInterface writes null itself.
    void* out = &plain;
    EXPECT_EQ(plain.QueryInterface(*c.iid, &out), c.interfaced ? kS_OK : kE_NOINTERFACE);
    // IUnknown and IExceptionInfo must both lead to this one address.
    EXPECT_EQ(out, c.interfaced ? static_cast<IExceptionInfo*>(&plain) : nullptr);
    out = &plain;
    EXPECT_EQ(process.QueryInterface(*c.iid, &out), c.param ? kS_OK : kE_NOINTERFACE);
    EXPECT_EQ(out != nullptr, c.param);
  }
  void* param = nullptr;
  ASSERT_EQ(process.QueryInterface(IID_IExceptionParam, &param), kS_OK);
  // Non-null is not enough: the pointer must be that of the IExceptionParam base, or calls made
  // through it would reach the wrong functions.
  EXPECT_EQ(param, static_cast<IExceptionParam*>(&process));
}

TEST(InterfacedExceptions, DescribeThemselves) {
  tInterfacedException plain(u"caf\u00E9");
  // Both calls answer 1 and the local object lives on, so reference counts do not decide its
  // lifetime.
  EXPECT_EQ(plain.AddRef(), 1u);
  EXPECT_EQ(plain.Release(), 1u);
  EXPECT_EQ(plain.GetErrorCode(), -1);
  EXPECT_EQ(std::u16string(plain.GetErrorMessage()), u"caf\u00E9");
  EXPECT_EQ(plain.Message(), "caf\xC3\xA9");
  EXPECT_EQ(GetShortString(plain.GetExceptionClassName()), "tInterfacedException");

  ProcessErrorException process(2433, u"bad");
  IExceptionInfo& info = process;
  EXPECT_EQ(info.GetErrorCode(), 2433);
  EXPECT_EQ(std::u16string(info.GetErrorMessage()), u"ORBERR(2433):bad");
  EXPECT_STREQ(process.what(), "ORBERR(2433):bad");
  EXPECT_EQ(GetShortString(info.GetExceptionClassName()), "ProcessErrorException");
}

// Tells when it is destroyed; optionally offers an error stack, or fails
// when asked.
class ParamObject : public TPersistent {
 public:
  enum class Offers { kNothing, kStack, kFailure };
  ParamObject(bool* destroyed, Offers offers) : destroyed_(destroyed), offers_(offers) {}
  ~ParamObject() override { *destroyed_ = true; }

  bool GetInterface(const TGUID& iid, void** out) override;

 private:
  bool* destroyed_;
  Offers offers_;
};

class StackSource : public TInterfacedObject, public IErrorStackSource {
 public:
  int32_t ORB_STDCALL QueryInterface(const TGUID&, void** out) override {
    *out = nullptr;
    return kE_NOINTERFACE;
  }
  uint32_t ORB_STDCALL AddRef() override { return AddRefObject(); }
  uint32_t ORB_STDCALL Release() override { return ReleaseObject(); }
  int32_t ORB_STDCALL GetErrorStackCount() override { return static_cast<int32_t>(frames_.size()); }
  const char16_t* ORB_STDCALL GetErrorStackFrame(int32_t index) override {
    return index >= 0 && size_t(index) < frames_.size() ? frames_[size_t(index)].c_str() : nullptr;
  }

 private:
  std::vector<std::u16string> frames_{u"frame 1", u"frame 2"};
};

// Defined after StackSource because it creates one. The output is null before anything else
// happens, so a refusal and a throw both leave null behind.
bool ParamObject::GetInterface(const TGUID& iid, void** out) {
  *out = nullptr;
  if (offers_ == Offers::kFailure) throw EAssertionFailed("asked");
  if (offers_ != Offers::kStack || !(iid == IID_IErrorStackSource)) return false;
  IErrorStackSource* source = TInterfacedObject::Make<StackSource>();
  // This reference goes with the pointer to the caller, who has to release it.
  source->AddRef();
  *out = source;
  return true;
}

TEST(ProcessErrorException, ErrorStackComesFromAParameterObjectThatOffersIt) {
  struct Case {
    const char* name;
    bool withObject;
    ParamObject::Offers offers;
    bool hasStack;
  };
  const Case cases[] = {
      {"no object", false, ParamObject::Offers::kNothing, false},
      {"object without a stack", true, ParamObject::Offers::kNothing, false},
      {"object with a stack", true, ParamObject::Offers::kStack, true},
      {"object failing when asked", true, ParamObject::Offers::kFailure, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool destroyed = false;
    std::unique_ptr<TPersistent> object;
    // Stays null in the case without an object, and destroyed then stays false.
    if (c.withObject) object = std::make_unique<ParamObject>(&destroyed, c.offers);
    {
      ProcessErrorException e(101, u"x", std::move(object));
      // With kFailure, GetInterface throws inside this call; the exception must end there and come
      // out as "no stack".
      const auto stack = e.ErrorStack();
      ASSERT_EQ(stack.has_value(), c.hasStack);
      if (c.hasStack) {
        EXPECT_EQ(*stack, (std::vector<std::u16string>{u"frame 1", u"frame 2"}));
      }
    }
    // Checked after the inner block, whose end destroys the exception and with it the object.
    EXPECT_EQ(destroyed, c.withObject);
  }
}

TEST(ProcessErrorException, OwnsItsParameters) {
  bool firstDestroyed = false;
  bool secondDestroyed = false;
  ProcessErrorException e(101, u"x",
                          std::make_unique<ParamObject>(&firstDestroyed, ParamObject::Offers::kNothing));
  // A plain look at the object: e still owns it.
  TPersistent* first = e.GetParamObj();
  ASSERT_NE(first, nullptr);

  IExceptionParam& param = e;
  // The block passes to the exception, and the test never frees it.
  param.SetParamMem(platform::GlobalAllocBlock(16));
  param.SetParamSize(16);
  EXPECT_NE(param.GetParamMem(), 0u);
  EXPECT_EQ(param.GetParamSize(), 16);

  // Handed back the object it holds, it keeps it and drops only the block.
  e.SetParamObj(std::unique_ptr<TPersistent>(first));
  EXPECT_EQ(e.GetParamObj(), first);
  EXPECT_FALSE(firstDestroyed);
  EXPECT_EQ(param.GetParamMem(), 0u);

  param.SetParamMem(platform::GlobalAllocBlock(8));
  // A different object replaces the first, which is destroyed, and the block that belonged with it
  // goes too.
  e.SetParamObj(std::make_unique<ParamObject>(&secondDestroyed, ParamObject::Offers::kNothing));
  EXPECT_TRUE(firstDestroyed);
  EXPECT_EQ(param.GetParamMem(), 0u);

  param.SetParamMem(platform::GlobalAllocBlock(8));
  // The move takes object and block along and must leave e with neither, otherwise both exceptions
  // would release them. The next two checks read e after the move for that reason.
  ProcessErrorException moved(std::move(e));
  EXPECT_EQ(e.GetParamObj(), nullptr);
  EXPECT_EQ(e.GetParamMem(), 0u);
  EXPECT_NE(moved.GetParamMem(), 0u);
  EXPECT_EQ(moved.GetErrorCode(), 101);
  EXPECT_STREQ(moved.what(), "ORBERR(101):x");

  // Null is accepted and simply destroys the object held.
  moved.SetParamObj(nullptr);
  EXPECT_TRUE(secondDestroyed);
  EXPECT_EQ(moved.GetParamObj(), nullptr);
}

}  // namespace
