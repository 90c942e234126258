#pragma once
// The time stamp that starts the title service's log lines.
#include <string>

#include "platform/clock.h"

// "dd.mm.yyyy hh:mm:ss:zzz", the time fields joined by the regional separator.
std::string FormatLogTime(const platform::LocalTime& time, char timeSeparator);
// The same for the current local time.
std::string LogTimeNow();
