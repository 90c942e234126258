// The module's registration of its interface class, compiled into the
// shared object only.
#include "frame/InterfaceClass.h"
#include "title/TitleServerInterface.h"

namespace {

// Registered while the module loads, before the host can call an export.
const tInterfaceClassOf<TORBVideoTitleServerInterface> kTitleClass;
const tInterfaceClassRegistration kRegistration(kTitleClass);

}  // namespace
