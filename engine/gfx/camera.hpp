#pragma once
// The fixed camera: 40 x 22.5 world units centred on (0, 0), letterboxed to 16:9.
#include "engine/base/types.hpp"

namespace vk {

struct Viewport {
    float x = 0, y = 0, w = 0, h = 0;  // the 16:9 area inside the screen, in pixels
};

struct Camera {
    static constexpr float kWidth = 40.0f;
    static constexpr float kHeight = 22.5f;

    // The largest 16:9 rectangle centred in a screen of the given pixel size.
    static Viewport letterbox(int screenW, int screenH);
    // Screen pixels (y down from the top edge) to world units (y up), through the letterbox.
    static Vec2 screenToWorld(float px, float py, int screenW, int screenH);
    // World units to screen pixels.
    static Vec2 worldToScreen(Vec2 world, int screenW, int screenH);
    // Pixels per world unit at this screen size.
    static float scale(int screenW, int screenH);
};

}  // namespace vk
