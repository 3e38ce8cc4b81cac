#pragma once
// Where each frame goes in the atlas's texture: shelves, tallest first.
// Layouts are kept between starts: a change here bumps kFormatVersion in atlas_cache.cpp.
#include <string>
#include <utility>
#include <vector>

namespace vk::packer {

struct Box {
    const std::string* name;
    int w = 0, h = 0;
};

struct Layout {
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> place;  // top-left pixel of each box, {-1, -1}: did not fit
    bool complete = true;                    // every box has a place
};

// Shelves, tallest first: sorting is the only step above linear, and names break ties so the
// layout never depends on the order frames were added. Every box sits 1px right of and below
// its cell's corner, so a clear row and column part it from its neighbours and the edges. The
// texture doubles in width (up to Atlas::kMaxSize) until its height is at most twice its width;
// at the largest width, the boxes past the bottom are left without a place. The width is a power
// of two; the height is what the shelves use.
Layout layoutBoxes(const std::vector<Box>& boxes);

}  // namespace vk::packer
