/*
 * Converts between screen pixels and the fixed world rectangle. Everything starts from letterbox,
 * so both conversions share one scale and undo each other apart from rounding.
 */
#include "engine/gfx/camera.hpp"

namespace vk {

Viewport Camera::letterbox(int screenW, int screenH) {
    if (screenW <= 0 || screenH <= 0) return {};
    const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
    // Compare in integers so an exact 16:9 screen never picks up bars from rounding.
    if (static_cast<long long>(screenW) * 9 > static_cast<long long>(screenH) * 16) {
        // On 2000 x 900, 18000 > 14400: the area is 1600 wide, with bars of 200 left and right.
        const float vw = h * 16.0f / 9.0f;
        return Viewport{(w - vw) * 0.5f, 0.0f, vw, h};
    }
    const float vh = w * 9.0f / 16.0f;
    return Viewport{0.0f, (h - vh) * 0.5f, w, vh};
}

float Camera::scale(int screenW, int screenH) {
    return letterbox(screenW, screenH).w / kWidth;
}

Vec2 Camera::screenToWorld(float px, float py, int screenW, int screenH) {
    const Viewport v = letterbox(screenW, screenH);
    // An empty screen has scale 0; the origin is returned rather than dividing by it.
    if (v.w <= 0.0f) return {};
    const float s = v.w / kWidth;
    return Vec2{(px - v.x) / s - kWidth * 0.5f, kHeight * 0.5f - (py - v.y) / s};
}

Vec2 Camera::worldToScreen(Vec2 world, int screenW, int screenH) {
    const Viewport v = letterbox(screenW, screenH);
    const float s = v.w / kWidth;
    return Vec2{v.x + (world.x + kWidth * 0.5f) * s, v.y + (kHeight * 0.5f - world.y) * s};
}

}  // namespace vk
