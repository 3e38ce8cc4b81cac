#pragma once
// Reading animation sets (assets/anims/NAME.json; the format is assets/anims/README.md) and
// checking their frames against the atlas.
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/gfx/anim_set.hpp"

namespace vk {

class Atlas;

// Parses `text` into `out` (named `name`). Every problem becomes an AssetError naming `file` and
// the JSON pointer; returns false when there was any.
bool parseAnimSet(const std::string& text, const std::string& name, const std::string& file, AnimSet& out,
                  std::vector<AssetError>& errors);

// Reports every frame of the set that names no atlas picture. Call once all sheets are in.
bool checkAnimFrames(const AnimSet& set, const std::string& file, const Atlas& atlas,
                     std::vector<AssetError>& errors);

}  // namespace vk
