#include "platform/resources.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/module_handle.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

std::optional<std::string_view> ResourceBytes(HMODULE module, HRSRC resource) {
  if (resource == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), SizeofResource(module, resource));
}

// Resource names are stored in upper case; the table keeps them so.
BOOL CALLBACK CollectName(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param) {
  if (IS_INTRESOURCE(name)) return TRUE;
  auto& entries = *reinterpret_cast<std::vector<std::pair<std::string, std::string_view>>*>(param);
  if (auto bytes = ResourceBytes(module, FindResourceW(module, name, MAKEINTRESOURCEW(10))))
    entries.emplace_back(win32::Narrow(name), *bytes);
  return TRUE;
}

struct Table {
  Table() {
    EnumResourceNamesW(win32::OwnModule(), MAKEINTRESOURCEW(10), &CollectName,
                       reinterpret_cast<LONG_PTR>(&owned));
    std::sort(owned.begin(), owned.end());
    for (const auto& [name, bytes] : owned) entries.push_back({name, bytes});
  }
  std::vector<std::pair<std::string, std::string_view>> owned;
  std::vector<ResourceEntry> entries;
};

}  // namespace

// The module's RCDATA resources, compiled into it from the stylesheet texts.
std::span<const ResourceEntry> EmbeddedResources() {
  static const Table table;
  return table.entries;
}

// The system compares resource names without regard to case.
std::optional<std::string_view> ModuleResource(std::string_view name) {
  const HMODULE module = win32::OwnModule();
  return ResourceBytes(module, FindResourceW(module, win32::Wide(name).c_str(), MAKEINTRESOURCEW(10)));
}

}  // namespace platform
