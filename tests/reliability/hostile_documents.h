#pragma once
// Hostile texts for the receiving filter and the stylesheets: entity
// expansions, external resources, deep nesting, broken characters.
#include <string>
#include <string_view>

namespace reliability {

// A DOCTYPE for `root` whose entity `name` expands exponentially ("billion
// laughs"): ten levels of ten references each, 3 * 10^levels characters.
std::u16string ExponentialEntities(std::u16string_view root, std::u16string_view name, int levels = 9);
// A DOCTYPE for `root` with one internal entity `name` of `size` characters.
std::u16string BigEntity(std::u16string_view root, std::u16string_view name, size_t size);
// `count` references to the entity `name`.
std::u16string References(std::u16string_view name, size_t count);
// Elements nested `depth` levels deep.
std::u16string Nested(size_t depth);

}  // namespace reliability
