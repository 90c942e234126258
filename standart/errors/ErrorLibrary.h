#pragma once
// The run-time binding of the error library (libfaults32.so here, faults32.DLL
// on Windows: platform::LibraryFileName("faults32")). The library is
// loaded by its bare name at the first call of any operation here and is
// never unloaded. Every operation binds first and raises the binding error
// (an Exception) when the library cannot be loaded or lacks a required entry.
// The library is foreign code: each of its entries runs as a call into the
// host does (ForeignCall.h), so a failure it raises comes back as an
// EExternalException and leaves the binding as it was, usable for the next
// report. Safe to call from several threads at once.
#include <cstdint>
#include <string>

#include "standart/errors/tNewErrorInfo.h"

namespace errorlib {

// The file name the library is loaded by, and named by in binding messages.
const std::string& LibraryName();
inline constexpr int32_t kDefaultVersion = 15;
// Bits of ErrorLibraryCaps. Bit 0 (a bound "SetLogFileInterface") stays clear:
// this module does not look that entry up.
inline constexpr uint32_t kCapLongMessage = 2;  // version 19 and later
inline constexpr uint32_t kCapVersion20 = 4;

// Loads and binds the library unless that was done. A failed load is tried
// again at the next call; a missing required entry leaves the library
// unusable, and every later call raises the same error.
void BindErrorLibrary();

// True when the library wants the error with this code processed in full.
bool NeedProcessForCode(int32_t code);
// Hands the filled record to the library, with no library error record of
// the caller's and no format arguments. True when the library asks for the
// error to be raised.
bool ProcessFormatErrorRec(tNewErrorInfo& record);
// The library's own error record (its text is a short string at offset 0);
// null when the library gives none.
uint8_t* GetErrorInfoPtr();
void OutStringToLog(uint8_t level, const std::string& ansiText);
// "DLLVersion" when the library has it, else kDefaultVersion.
int32_t ErrorLibraryVersion();
// kCapLongMessage and kCapVersion20 as the version allows.
uint32_t ErrorLibraryCaps();
// Lets the library shorten its error file, at most about once per 100
// processed errors or 30 seconds.
void ThrottledCutErrorFile();

}  // namespace errorlib
