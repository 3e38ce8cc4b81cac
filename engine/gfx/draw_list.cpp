#include "engine/gfx/draw_list.hpp"

#include <cmath>
#include <numbers>

#include "engine/gfx/atlas.hpp"
#include "engine/gfx/sprite.hpp"

namespace vk {

std::array<Vec2, 4> quadCorners(const DrawQuad& q) {
    std::array<Vec2, 4> c = {Vec2{q.x, q.y}, Vec2{q.x + q.w, q.y}, Vec2{q.x + q.w, q.y + q.h},
                             Vec2{q.x, q.y + q.h}};
    if (q.rotation == 0.0f) return c;
    const double a = static_cast<double>(q.rotation) * std::numbers::pi / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    for (Vec2& v : c) {
        const double dx = v.x - q.pivotX, dy = v.y - q.pivotY;
        v = Vec2{q.pivotX + static_cast<float>(dx * cs - dy * sn),
                 q.pivotY + static_cast<float>(dx * sn + dy * cs)};
    }
    return c;
}

bool appendSpriteQuads(const Sprite& s, Vec3 p, float rotation, const Atlas& atlas,
                       std::vector<DrawQuad>& out) {
    if (!s.visible() || s.picture().empty()) return false;
    const AtlasFrame* f = atlas.find(s.picture());
    if (f == nullptr || !(f->pixelsPerUnit > 0.0f)) return false;
    const float w = static_cast<float>(f->w) / f->pixelsPerUnit * std::fabs(s.scale.x);
    const float h = static_cast<float>(f->h) / f->pixelsPerUnit * std::fabs(s.scale.y);
    // A negative scale mirrors like flipX; the pivot stays on the object either way.
    const bool flip = s.flipX != (s.scale.x < 0.0f);
    const float pivotX = flip ? 1.0f - f->pivot.x : f->pivot.x;
    DrawQuad q;
    q.x = p.x + s.offset.x - pivotX * w;
    q.y = p.y + s.offset.y - f->pivot.y * h;
    q.w = w;
    q.h = h;
    q.srcX = f->x;
    q.srcY = f->y;
    q.srcW = f->w;
    q.srcH = f->h;
    q.tint = s.tint();
    q.flipX = flip;
    q.rotation = rotation;
    q.pivotX = p.x;
    q.pivotY = p.y;
    out.push_back(q);
    // A tinted sprite keeps the light edge its sheet gives it as "<frame>_rim": drawn over it
    // untinted, so a silhouette in black still stands out from the dark.
    const Color tint = s.tint();
    if (tint.r != 1.0f || tint.g != 1.0f || tint.b != 1.0f) {
        const AtlasFrame* rim = atlas.find(s.picture() + "_rim");
        if (rim != nullptr && rim->w == f->w && rim->h == f->h) {
            DrawQuad r = q;
            r.srcX = rim->x;
            r.srcY = rim->y;
            r.tint = Color{1.0f, 1.0f, 1.0f, tint.a};
            out.push_back(r);
        }
    }
    return true;
}

}  // namespace vk
