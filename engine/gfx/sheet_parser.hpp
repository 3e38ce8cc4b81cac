#pragma once
// Reads one pixel-art sheet (see assets/sprites/README.md): its directives, palette and frames of
// pixel rows. Errors name the file and line.
// What it makes is kept packed between starts: a change here bumps kFormatVersion in atlas_cache.cpp.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/atlas.hpp"

namespace vk {

struct AssetError;

struct SheetFrame {
    std::string name;
    int line = 0;
    int rows = 0;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    AtlasFrame frame;
    bool broken = false;
    bool oversized = false;  // its rows are counted, not kept
};

// Where a frame of that name was defined before this sheet: nothing when it is new, "" for a
// frame made by code, else the sheet and line that defined it.
using EarlierFrame = std::function<std::optional<std::string>(const std::string& name)>;

// The frames of a sheet, in the order they are written; any error is appended to `errors`.
std::vector<SheetFrame> parseSheet(std::string_view text, const std::string& file,
                                   const EarlierFrame& earlier, std::vector<AssetError>& errors);

}  // namespace vk
