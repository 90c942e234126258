#pragma once
// The module's exception base. It carries a UTF-8 message, a class name that
// the error reporting compares ("EAbort" is the silent abort), and the code
// address of its throw site.
#include <cstdint>
#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  // Records the address it was called from: where the exception was made.
  __attribute__((noinline)) explicit Exception(std::string message)
      : message_(std::move(message)), throwSite_(reinterpret_cast<uintptr_t>(__builtin_return_address(0))) {}
  // For a failure that another program raised at `throwSite`.
  Exception(std::string message, uintptr_t throwSite) : message_(std::move(message)), throwSite_(throwSite) {}

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  uintptr_t ThrowSite() const noexcept { return throwSite_; }

 private:
  std::string message_;
  uintptr_t throwSite_;
};

#define ORB_DECLARE_EXCEPTION(Name, Base)                             \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

// A silent abort: reported without exception details.
ORB_DECLARE_EXCEPTION(EAbort, Exception);
// A broken internal rule, such as an operation a stream refuses.
ORB_DECLARE_EXCEPTION(EAssertionFailed, Exception);
// A stream that could not take the bytes.
ORB_DECLARE_EXCEPTION(EStreamError, Exception);
// Text that is no XML, or XML the module cannot use.
ORB_DECLARE_EXCEPTION(EXmlError, Exception);
// A file-system operation that failed.
ORB_DECLARE_EXCEPTION(EInOutError, Exception);
// A failure raised inside host code that the module called.
ORB_DECLARE_EXCEPTION(EExternalException, Exception);
