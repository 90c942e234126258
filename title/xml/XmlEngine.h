#pragma once
// The one place that sets up libxml2 and libxslt, and that collects what they
// report. Where the libraries are the process's own (POSIX), other code may
// use them too: the module initialises them once, never cleans them up,
// never changes their process-wide defaults, and passes its parser options
// with every call. Where they are linked into the module (the Windows DLL),
// they are the module's alone: it frees each thread's state of theirs as the
// thread ends and all of it when the module is unloaded (not at process
// exit), so that nothing of them outlives the module.
#include <libxml/xmlerror.h>

#include <string>
#include <string_view>

namespace xml {

// Initialises the libraries once per process (later calls do nothing) and
// installs the two process-wide hooks the engine offers no per-call form of:
// the external entity loader, which refuses everything while this module is
// parsing or transforming on the calling thread and otherwise hands over to
// the loader it replaced, and libxslt's generic error function, which routes
// to the calling thread's ErrorCapture and otherwise to the function it
// replaced. Safe to call from any thread.
//
// Where the engine is the process's shared library, those hooks point from
// it into this module, so the module keeps itself loaded from then on; an
// engine linked into the module goes with it when the host unloads it.
void InitXmlEngine();
// True where the engine is the process's own, shared with the host.
constexpr bool XmlEngineSharedWithProcess() {
#if defined(LIBXML_STATIC)
  return false;
#else
  return true;
#endif
}

// The engine's messages for one parse or one transformation.
class ErrorCollector {
 public:
  // Takes raw text as the engine writes it, in pieces.
  void Append(std::string_view piece);
  // The collected lines, trimmed and joined with single blanks; empty when the
  // engine said nothing.
  std::string Message() const;

 private:
  std::string text_;
};

// While alive, on the calling thread only: every libxml2 and libxslt message
// goes to `collector`, and every external entity, DTD or document the engine
// asks for is refused (noted in the collector). Restores the thread's previous
// handlers when destroyed; captures nest.
class ErrorCapture {
 public:
  explicit ErrorCapture(ErrorCollector& collector);
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

 private:
  ErrorCollector* previousCollector_;
  void* previousStructuredContext_;
  xmlStructuredErrorFunc previousStructured_;
  void* previousGenericContext_;
  xmlGenericErrorFunc previousGeneric_;
};

// A libxml2/libxslt generic error function (printf-style, from the library)
// that appends to the ErrorCollector given as `collector`; for per-context
// hooks such as xsltSetTransformErrorFunc.
void CollectGenericError(void* collector, const char* msg, ...) __attribute__((format(printf, 2, 3)));

}  // namespace xml
