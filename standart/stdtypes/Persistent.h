#pragma once
// The base of objects that travel with an exception as its parameters. Such
// an object may offer interfaces, as an error stack source does.
#include "standart/stdtypes/Guid.h"

class TPersistent {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent() = default;

  // Hands out interface iid with one reference for the caller, or sets *out
  // to null and answers false when the object lacks it.
  virtual bool GetInterface(const TGUID& /*iid*/, void** out) {
    *out = nullptr;
    return false;
  }
};
