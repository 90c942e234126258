#pragma once
// The registered interface class: the class-level operations through which
// the exports learn the module's type and versions and make interface
// objects.
//
// How a module registers its class (one .cpp compiled into the module only):
//
//   #include "frame/InterfaceClass.h"
//   #include "title/ORBVideoTitleServerInterface.h"
//
//   namespace {
//   // Registered while the module loads, before the host can call an export.
//   const tInterfaceClassOf<TORBVideoTitleServerInterface> kTitleClass;
//   const tInterfaceClassRegistration kRegistration(kTitleClass);
//   }  // namespace
//
// The class T derives from tInterfaceCommon, has a constructor
// `explicit T(int32_t aNumber)` (it runs under the registry lock, so it only
// sets up fields and never calls the registry; the real start belongs in
// Initialize, which the exports call outside the lock) and may hide any of the base's static
// class-level operations (FillDLLInfo, ProtocolVersion, CurrentDLLVersion,
// InfoFlag, MinServerVersion) with its own of the same signature; the others
// keep the base's. The signatures are
//   static void FillDLLInfo(tDLLInfo& DLLInfo, const tInterfaceClass& Class);
//   static int32_t ProtocolVersion();  static int32_t CurrentDLLVersion();
//   static bool InfoFlag();            static std::string MinServerVersion();
// An override of FillDLLInfo usually starts with
// `tInterfaceCommon::FillDLLInfo(DLLInfo, Class);`, which reads the version
// from Class, that is from T.
#include <cstdint>
#include <string>

#include "frame/TQ3Contract.h"
#include "standart/stdtypes/InterfacedObject.h"

class tInterfaceCommon;

class tInterfaceClass {
 public:
  virtual void FillDLLInfo(tDLLInfo& DLLInfo) const = 0;
  virtual int32_t ProtocolVersion() const = 0;
  virtual int32_t CurrentDLLVersion() const = 0;
  virtual bool InfoFlag() const = 0;
  // The minimum middle-server version text; empty for none.
  virtual std::string MinServerVersion() const = 0;
  // A new object for the interface number, with no reference yet; the
  // registry enters it (frame/Registry.h). May throw.
  virtual tInterfaceCommon* Create(int32_t aNumber) const = 0;

 protected:
  ~tInterfaceClass() = default;
};

template <class T>
class tInterfaceClassOf final : public tInterfaceClass {
 public:
  void FillDLLInfo(tDLLInfo& DLLInfo) const override { T::FillDLLInfo(DLLInfo, *this); }
  int32_t ProtocolVersion() const override { return T::ProtocolVersion(); }
  int32_t CurrentDLLVersion() const override { return T::CurrentDLLVersion(); }
  bool InfoFlag() const override { return T::InfoFlag(); }
  std::string MinServerVersion() const override { return T::MinServerVersion(); }
  tInterfaceCommon* Create(int32_t aNumber) const override {
    T* object = TInterfacedObject::Make<T>(aNumber);
    object->FClass = this;
    return object;
  }
};

// The module's one registered class; the class must outlive the module's use
// of it (a namespace-scope object). A later registration replaces an earlier.
void RegisterInterfaceClass(const tInterfaceClass& Class);
// Null while no class is registered.
const tInterfaceClass* RegisteredInterfaceClass();

// Registers its class on construction: a static object of the module.
struct tInterfaceClassRegistration {
  explicit tInterfaceClassRegistration(const tInterfaceClass& Class) { RegisterInterfaceClass(Class); }
};
