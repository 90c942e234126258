// The module's log in other words: one message reworded, every other as the
// module writes it. Linked in place of logging/LogTexts.cpp.
#include "logging/LogTexts.h"

namespace {

constexpr TLogTexts Reworded() {
  TLogTexts texts;
  texts.receiveFailed = "A delivery could not be taken in: ";
  return texts;
}

}  // namespace

constinit const TLogTexts kLogTexts = Reworded();
