#include "title/xml/XmlEngine.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/codepage.h"
#include "platform/module.h"
#include "title/xml/XmlEncodings.h"

namespace xml {

namespace {

// Enough for any useful diagnosis; a document that makes the engine complain
// endlessly must not make the log line grow without bound.
constexpr size_t kMaxCollected = 8192;

// Null while no ErrorCapture is alive on this thread. The process-wide hooks test it to choose
// between collecting and handing over to their predecessors.
thread_local ErrorCollector* t_collector = nullptr;

// These three are written once, inside InitXmlEngine's call_once, each before the hook that reads
// it is installed.
xmlExternalEntityLoader g_previousLoader = nullptr;
xmlGenericErrorFunc g_previousXsltError = nullptr;
void* g_previousXsltErrorContext = nullptr;

// Empty when the message cannot be formatted or memory runs out.
std::string FormatLibraryMessage(const char* msg, va_list args) noexcept {
  if (msg == nullptr) return {};
  try {
    // Formatting uses up a va_list, so the first try works on a copy and leaves `args` intact for
    // the second pass.
    va_list copy;
    va_copy(copy, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, msg, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // One extra byte for the terminator: a 600-character message needs 601 here and is cut back to
    // 600 below.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), msg, args);
    out.resize(static_cast<size_t>(n));
    return out;
  } catch (...) {
    return {};
  }
}

// The hooks below are called from C code: nothing may leave them, and a
// message lost for want of memory is the lesser harm.
void CollectStructured(void* collector, xmlErrorPtr error) noexcept {
  // Warnings rank below XML_ERR_ERROR and are dropped.
  if (collector == nullptr || error == nullptr || error->level < XML_ERR_ERROR) return;
  try {
    std::string text;
    if (error->line > 0) text = "line " + std::to_string(error->line) + ": ";
    text += error->message != nullptr ? error->message : "XML error " + std::to_string(error->code);
    text += '\n';
    static_cast<ErrorCollector*>(collector)->Append(text);
  } catch (...) {
  }
}

xmlParserInputPtr RefusingLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) noexcept {
  if (t_collector != nullptr) {
    try {
      t_collector->Append(std::string("external resource refused: ") +
                          (url  ? url
                           : id ? id
                                : "(unnamed)") +
                          "\n");
    } catch (...) {
    }
    // Reached even if the note could not be stored, so the refusal does not depend on memory.
    return nullptr;
  }
  return g_previousLoader != nullptr ? g_previousLoader(url, id, ctxt) : nullptr;
}

void RouteXsltError(void*, const char* msg, ...) __attribute__((format(printf, 2, 3)));
void RouteXsltError(void*, const char* msg, ...) {
  va_list args;
  va_start(args, msg);
  const std::string text = FormatLibraryMessage(msg, args);
  va_end(args);
  try {
    if (t_collector != nullptr) {
      t_collector->Append(text);
    } else if (g_previousXsltError != nullptr) {
      g_previousXsltError(g_previousXsltErrorContext, "%s", text.c_str());
    }
  } catch (...) {
  }
}

#if defined(LIBXML_STATIC_FOR_DLL)
// libxml2 built for use inside a DLL keeps each thread's state until the DLL
// tells it that the thread ends; its header declares this only to its own
// build.
extern "C" int xmlDllMain(void* hinstDLL, unsigned long fdwReason, void* lpvReserved);
constexpr unsigned long kThreadDetach = 3;  // the loader's DLL_THREAD_DETACH

void FreeThreadState() { xmlDllMain(nullptr, kThreadDetach, nullptr); }

// Every other thread's state, the global locks and tables: nothing of the
// engine stays in the process once the module is gone.
void FreeEngine() {
  xsltCleanupGlobals();
  xmlCleanupParser();
}

// The C runtime's own, under other addresses: libxml2 inside a DLL frees its
// globals at exit when xmlFree is the runtime's free, at process exit too,
// when other threads may still use them. The module frees them itself, at
// unload only.
void FreeMemory(void* block) { std::free(block); }
void* AllocateMemory(size_t size) { return std::malloc(size); }
void* ReallocateMemory(void* block, size_t size) { return std::realloc(block, size); }
char* DuplicateText(const char* text) {
  const size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

// The engine linked into the module is the module's alone (see the header).
void OwnTheEngine() {
  xmlMemSetup(FreeMemory, AllocateMemory, ReallocateMemory, DuplicateText);
  platform::SetModuleDetachHooks(FreeThreadState, FreeEngine);
}
#else
void OwnTheEngine() {}
#endif

}  // namespace

void InitXmlEngine() {
  // Once per load of the module; the language makes the other threads wait.
  [[maybe_unused]] static const bool initialized = [] {
    OwnTheEngine();
    xmlInitParser();
    xsltInit();
    RegisterCodePageEncodings(platform::SystemCodePages());
    g_previousLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(RefusingLoader);
    g_previousXsltError = xsltGenericError;
    g_previousXsltErrorContext = xsltGenericErrorContext;
    xsltSetGenericErrorFunc(nullptr, RouteXsltError);
    // Both hooks point into this module: a shared engine keeps calling them
    // for the rest of the process, even after the host unloads the module.
    if (XmlEngineSharedWithProcess()) platform::PinModule();
    return true;
  }();
}

void ErrorCollector::Append(std::string_view piece) {
  // The piece that crosses the limit is cut: with 8190 bytes held, a 10-byte piece adds 2.
  if (text_.size() >= kMaxCollected) return;
  text_.append(piece.substr(0, kMaxCollected - text_.size()));
}

std::string ErrorCollector::Message() const {
  std::string out;
  size_t pos = 0;
  while (pos < text_.size()) {
    size_t end = text_.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text_.size();
    std::string_view line(text_.data() + pos, end - pos);
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      // For " \tfoo " `first` is 2 and the last non-blank is 4, so 3 characters remain.
      line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
      if (!out.empty()) out += ' ';
      out += line;
    }
    // Between the two characters of "\r\n" this yields an empty line, which the blank test above
    // drops.
    pos = end + 1;
  }
  return out;
}

// The comma expression runs InitXmlEngine before any handler is read; it sits in the first
// declared member because members are initialised in declaration order.
ErrorCapture::ErrorCapture(ErrorCollector& collector)
    : previousCollector_((InitXmlEngine(), t_collector)),
      previousStructuredContext_(xmlStructuredErrorContext),
      previousStructured_(xmlStructuredError),
      previousGenericContext_(xmlGenericErrorContext),
      previousGeneric_(xmlGenericError) {
  t_collector = &collector;
  // Both are per-thread in libxml2: this changes nothing for other threads.
  xmlSetStructuredErrorFunc(&collector, CollectStructured);
  xmlSetGenericErrorFunc(&collector, CollectGenericError);
}

// Nested captures must end in reverse order, on the thread that made them, or an outer collector's
// pointer could outlive it.
ErrorCapture::~ErrorCapture() {
  t_collector = previousCollector_;
  xmlStructuredErrorContext = previousStructuredContext_;
  xmlStructuredError = previousStructured_;
  xmlGenericErrorContext = previousGenericContext_;
  xmlGenericError = previousGeneric_;
}

void CollectGenericError(void* collector, const char* msg, ...) {
  if (collector == nullptr) return;
  va_list args;
  va_start(args, msg);
  const std::string text = FormatLibraryMessage(msg, args);
  va_end(args);
  try {
    static_cast<ErrorCollector*>(collector)->Append(text);
  } catch (...) {
  }
}

}  // namespace xml
