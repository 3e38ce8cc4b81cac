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
