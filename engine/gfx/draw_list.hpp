#pragma once
// What a frame shows, flattened for any backend: textured quads from the one atlas, in draw order.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {

class Atlas;
class Sprite;

struct DrawQuad {
    // Destination in world units (y up): the lower-left corner and the size.
    float x = 0, y = 0, w = 0, h = 0;
    // Source in atlas pixels (y down). srcW == 0 means a plain rectangle filled with `tint`.
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    Color tint{};
    bool flipX = false;
    // Degrees counter-clockwise about the world point (pivotX, pivotY): the object's rotation,
    // turning the sprite about the object's position as its body and colliders turn.
    float rotation = 0.0f;
    float pivotX = 0, pivotY = 0;
};

// The destination's corners in world units after rotation: lower left, lower right, upper right,
// upper left of the unrotated quad.
std::array<Vec2, 4> quadCorners(const DrawQuad& quad);

struct DrawList {
    Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawQuad> quads;  // already sorted: draw front to back in this order
};

// The quads of a visible sprite whose picture the atlas has, placed at `position` and turned by
// `rotation` (degrees) about it; false, and nothing appended, for any other.
bool appendSpriteQuads(const Sprite& sprite, Vec3 position, float rotation, const Atlas& atlas,
                       std::vector<DrawQuad>& out);

}  // namespace vk
