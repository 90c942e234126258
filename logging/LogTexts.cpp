#include "logging/LogTexts.h"

constinit const TLogTexts kLogTexts{};
