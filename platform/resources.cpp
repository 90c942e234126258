/*
 * Scans a table front to back and returns a view of the matching entry's bytes, copying nothing.
 */
#include "platform/resources.h"

#include "platform/ascii_case.h"

namespace platform {

std::optional<std::string_view> FindResourceIn(std::span<const ResourceEntry> table, std::string_view name) {
  for (const ResourceEntry& entry : table) {
    if (EqualIgnoringAsciiCase(entry.name, name)) return entry.bytes;
  }
  return std::nullopt;
}

}  // namespace platform
