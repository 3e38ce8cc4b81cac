#include "game/run/chase_y.hpp"

#include "engine/core/object.hpp"

namespace varkun {

namespace {
constexpr float kStep = 0.06f;
}

void ChaseY::start() {
    varkun = find("varkun");
}

void ChaseY::update() {
    const vk::Object* target = get(varkun);
    if (!target) return;
    const float ty = target->position().y;
    if (ty < y()) setPosition(x(), y() - kStep, 0.0f);
    // Compared again with the new height: within one step both moves run and cancel.
    if (ty > y()) setPosition(x(), y() + kStep, 0.0f);
}

}  // namespace varkun
