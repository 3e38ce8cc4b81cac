#include "game/hazards/blink.hpp"

#include "engine/gfx/sprite.hpp"

namespace varkun {

void blink::update() {
    ++vanish;
    vk::Sprite* s = sprite();
    if (!s) return;
    // Every 25th frame flips the sprite; the 5th after it brings it back.
    if (vanish % 25 == 0) {
        s->setVisible(!s->visible());
    } else if (vanish % 5 == 0) {
        s->setVisible(true);
    }
}

}  // namespace varkun

// Registration: the name scenes use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerBlink(vk::BehaviourRegistry& registry) {
    registry.add<blink>("blink");
}

}  // namespace varkun
