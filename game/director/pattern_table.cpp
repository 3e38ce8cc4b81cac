/*
 * Finds what a pattern places on a given frame, and gives the registry the function that reads the
 * table.
 */
#include "game/director/pattern_table.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"

namespace varkun {

bool operator==(const Placement& a, const Placement& b) {
    return a.piece == b.piece && a.spot == b.spot && a.point.x == b.point.x && a.point.y == b.point.y &&
           a.height == b.height;
}

// The binary search relies on ascending frames. It lands on the first frame not below the one
// asked for: with frames 201 and 211, asking for 205 finds 211, which does not match, so the
// result is nullptr.
const std::vector<Placement>* Pattern::at(std::int32_t frame) const {
    auto it = std::lower_bound(frames.begin(), frames.end(), frame,
                               [](const PatternFrame& f, std::int32_t n) { return f.frame < n; });
    return it != frames.end() && it->frame == frame ? &it->placements : nullptr;
}

const Pattern* PatternTable::pattern(std::int32_t number) const {
    if (number < 1 || number > kCount) return nullptr;
    // The pattern number is the index itself, which leaves slot 0 unused.
    return &patterns_[static_cast<std::size_t>(number)];
}

void registerPatternTable(vk::BehaviourRegistry& registry) {
    registry.addTextTable(PatternTable::kPath, "problemSpawner",
                          [](const std::string& text, const std::string& file,
                             std::vector<vk::AssetError>& errors) -> std::unique_ptr<vk::TextTable> {
                              return PatternTable::read(text, file, errors);
                          });
}

}  // namespace varkun
