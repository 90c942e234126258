/*
 * Moves and destroys the owner of a loaded library so that one object at a time holds the handle,
 * and drops it through Unload unless kept_ is set.
 */
#include "platform/dynamic_library.h"

#include <utility>

namespace platform {

DynamicLibrary::~DynamicLibrary() {
  if (!kept_) Unload();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      kept_(other.kept_),
      error_(other.error_),
      message_(std::move(other.message_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    // The library held so far must go first; overwriting handle_ without this would leak its
    // reference.
    if (!kept_) Unload();
    handle_ = std::exchange(other.handle_, nullptr);
    kept_ = other.kept_;
    error_ = other.error_;
    message_ = std::move(other.message_);
  }
  return *this;
}

}  // namespace platform
