#pragma once
// Named read-only resources built into the module (the stylesheet texts).
// Names compare without regard to ASCII letter case, as resource names do on
// the host's own platform.
#include <optional>
#include <span>
#include <string_view>

namespace platform {

struct ResourceEntry {
  std::string_view name;
  std::string_view bytes;
};

// Every resource embedded at build time, in file-name order.
std::span<const ResourceEntry> EmbeddedResources();

// The bytes of the embedded resource called `name`, nullopt when there is none.
// The bytes live as long as the module.
std::optional<std::string_view> ModuleResource(std::string_view name);

// The lookup rule of ModuleResource over any table: the first entry whose name
// equals `name` ignoring ASCII case.
std::optional<std::string_view> FindResourceIn(std::span<const ResourceEntry> table, std::string_view name);

}  // namespace platform
