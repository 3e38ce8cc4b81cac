#pragma once
// An image as quads of the atlas.
#include <vector>

#include "engine/base/types.hpp"
#include "engine/gfx/draw_list.hpp"

namespace vk {

class Atlas;
class Image;

// An image of `size` centred on `centre`. A picture is seen through its texture rectangle (x, y,
// w, h in picture widths and heights, y up from the bottom): a repeating one tiles, any other
// shows only where the rectangle overlaps it. Every quad has a whole-pixel source.
void appendImageQuads(const Image& image, Vec2 centre, const Atlas& atlas, std::vector<DrawQuad>& out);

}  // namespace vk
