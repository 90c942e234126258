/*
 * Checks how an exception held in an exception_ptr yields a class name, an abort flag and a text,
 * and which fields of an error record a reset clears. Caught turns thrown objects into
 * exception_ptr values, and one table runs them through the query functions. ForeignInterfaced
 * adds exceptions that answer with null or throw when asked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "standart/errors/ErrorInfo.h"
#include "standart/errors/ProcessErrorException.h"

namespace {

// Inherits from the abort yet must not count as one: the class name decides, not the inheritance.
ORB_DECLARE_EXCEPTION(EAbortChild, EAbort);

// Another module's exception as it answers through IExceptionInfo.
class ForeignInterfaced : public tInterfacedException {
 public:
  enum class Answer { kNormal, kNullMessage, kFailing };
  ForeignInterfaced(const char* className, Answer answer)
      : tInterfacedException(u"foreign"), className_(className), answer_(answer) {}
  const char* ClassName() const noexcept override { return className_; }
  const char16_t* ORB_STDCALL GetErrorMessage() override {
    if (answer_ == Answer::kFailing) throw std::runtime_error("no message");
    return answer_ == Answer::kNullMessage ? nullptr : tInterfacedException::GetErrorMessage();
  }
  // Only kFailing throws here; with kNullMessage the name is still given, so that case expects
  // "F".
  TShortString ORB_STDCALL GetExceptionClassName() override {
    if (answer_ == Answer::kFailing) throw std::runtime_error("no name");
    return tInterfacedException::GetExceptionClassName();
  }

 private:
  const char* className_;
  Answer answer_;
};

// The object is thrown with its static type E, so passing it by value keeps its exact class; 42
// travels as an int.
template <class E>
std::exception_ptr Caught(E exception) {
  try {
    throw exception;
  } catch (...) {
    return std::current_exception();
  }
}

struct ClassCase {
  const char* name;
  std::exception_ptr exception;
  std::string className;
  bool isAbort;
  std::u16string text;
};

TEST(ExceptionInFlight, NameAndTextByKind) {
  using A = ForeignInterfaced::Answer;
  const ClassCase cases[] = {
      {"abort", Caught(EAbort("stop")), "EAbort", true, u"stop"},
      {"derived from the abort", Caught(EAbortChild("child")), "EAbortChild", false, u"child"},
      {"module exception", Caught(EXmlError("x\xC3\xA9")), "EXmlError", false, u"x\u00E9"},
      {"interfaced", Caught(tInterfacedException(u"i")), "tInterfacedException", false, u"i"},
      {"abort in other letter case", Caught(ForeignInterfaced("EABORT", A::kNormal)), "EABORT", true,
       u"foreign"},
      {"no message", Caught(ForeignInterfaced("F", A::kNullMessage)), "F", false, u"Unknown exception"},
      {"failing when asked", Caught(ForeignInterfaced("F", A::kFailing)), "", false, u"Unknown exception"},
      {"standard exception", Caught(std::out_of_range("range")), "std::out_of_range", false, u"range"},
      {"no exception object", Caught(42), "int", false, u"Unknown exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty expectation skips the name check. The failing case uses this, but IsClassNamed is
    // still asked and must answer false.
    if (!c.className.empty()) {
      EXPECT_EQ(ExceptionClassName(c.exception), c.className);
    }
    EXPECT_EQ(IsClassNamed(c.exception, "EAbort"), c.isAbort);
    EXPECT_EQ(IsClassNamed(c.exception, "eabort"), c.isAbort);
    EXPECT_EQ(GetExceptionText(c.exception), c.text);
  }
}

TEST(ResetErrorInfo, ClearsAllButTheMessageAndTheStream) {
  auto info = std::make_unique<tNewErrorInfo>();
  // With each byte set to 0xA5 first, a field that reads 0 was cleared by the reset, and one that
  // still holds 0xA5 was left alone.
  std::memset(info.get(), 0xA5, sizeof *info);
  ResetErrorInfo(*info);
  // The unary plus hands the macro a copy, so that it binds no reference to the field inside the
  // record.
  EXPECT_EQ(+info->Size, static_cast<int32_t>(sizeof(tNewErrorInfo)));
  EXPECT_EQ(info->State, 0);
  EXPECT_EQ(+info->reserved, 0);
  EXPECT_EQ(info->OldExceptionText.Length, 0);
  EXPECT_EQ(+info->ExcEBP, 0u);
  EXPECT_EQ(+info->ErrAddr, 0u);
  EXPECT_EQ(+info->WinErr, 0u);
  EXPECT_EQ(info->LogLevel, 0);
  EXPECT_EQ(+info->OldExceptionLongTextLen, 0);
  EXPECT_EQ(+info->LongLastErrorMessageLen, 0);
  EXPECT_EQ(std::memcmp(&info->ToIgnoreOnce, "\0", 1), 0);
  EXPECT_EQ(info->ErrorMessage.Length, 0xA5);
  uintptr_t stream = 0;
  // Copied out as raw bytes, because the field holds only filler; non-zero shows that the reset
  // did not touch it.
  std::memcpy(&stream, reinterpret_cast<const char*>(info.get()) + offsetof(tNewErrorInfo, WriteTo),
              sizeof stream);
  EXPECT_NE(stream, 0u);
}

}  // namespace
