#pragma once
#include "engine/gfx/draw_list.hpp"

namespace vk {

class Atlas;

// A backend that can show a frame. The headless one draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void draw(const DrawList& list, const Atlas& atlas) = 0;
};

class NullRenderer final : public Renderer {
public:
    void draw(const DrawList&, const Atlas&) override {}
};

}  // namespace vk
