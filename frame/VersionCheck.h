#pragma once
// The version check that GetTQ3ServerInterface and GetTQ3ClientInterface run
// before they hand out an interface.
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/InterfaceClass.h"
#include "standart/stdtypes/Unknown.h"

namespace frame {

// Compares dotted version texts part by part: negative when a is lower, 0
// when equal, positive when higher. A part is a leading decimal number (0
// when it starts otherwise) and the rest, compared by character code.
int CompareVersions(std::string_view a, std::string_view b);

// Stores Host as the host services interface, then: 3 (with Version set to
// the class's) when the host's protocol is newer than the class's; 10 when
// the host's "#SYS#MidServVersion" is lower than MinText (only for a
// non-empty MinText); 11 when "#SYS#CheckDBVersion" is lower than MinDB
// (only for MinDB > 0); else 0.
int32_t VersionCheck(IUnknown* Host, int32_t& Version, const tInterfaceClass& Class,
                     const std::string& MinText, int32_t MinDB);

}  // namespace frame
