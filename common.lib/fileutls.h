#pragma once
// File search by wildcard mask.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

// Clears *List, then adds the folder part of Mask followed by the name of every
// entry (files and folders alike) whose name matches the name part of Mask,
// in which "*" and "?" are wildcards. Returns the number of entries in *List.
// List must not be null (EAssertionFailed).
int32_t FindFiles(const std::u16string& Mask, std::vector<std::u16string>* List);
int32_t FindFiles(platform::FileSystem& fs, const std::u16string& Mask, std::vector<std::u16string>* List);
