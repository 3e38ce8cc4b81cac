#pragma once
// How the gore of a hit or a death leaves once it has lain still long enough: its sprite fades in
// three steps, as pixel art shades, and the object goes. Everything that bleeds is made
// while the character is out of play, so by then the death overlay already covers it.
#include <cstdint>

#include "engine/base/field_visitor.hpp"
#include "engine/gfx/sprite.hpp"

namespace varkun::hazards {

// Frames the gore of a death lies still before it fades: past the overlay, which comes 3 s
// after the character is first out of play, and the parts need a while to settle.
inline constexpr std::int32_t kEffectStay = 180;
// Frames of the fade itself.
inline constexpr std::int32_t kEffectFade = 30;
// The most a template may ask for (a day, and ten seconds), so the counts stay far from overflow.
inline constexpr std::int32_t kEffectStayMost = 24 * 60 * 60 * 60;
inline constexpr std::int32_t kEffectFadeMost = 600;

// Dims the sprite for frame `into` (1 on the first) of a fade lasting `fade` frames; true once the
// fade is over and the object should go.
inline bool fadeStep(vk::Sprite* sprite, std::int32_t into, std::int32_t fade) {
    if (into > fade) return true;
    if (sprite && into > 0) {
        // 3/4, 2/4 then 1/4 opaque, a third of the fade each.
        const std::int32_t shade = 1 + (into - 1) * 3 / fade;
        vk::Color c = sprite->tint();
        const float alpha = 1.0f - static_cast<float>(shade) / 4.0f;
        if (c.a > alpha) {
            c.a = alpha;
            sprite->setTint(c);
        }
    }
    return false;
}

// The fields of a fading effect, in this order: stay and fade, each within its range, and rest.
inline void fadeFields(vk::FieldVisitor& v, std::int32_t& stay, std::int32_t& fade, std::int32_t& rest) {
    v("stay", stay, vk::between(0, kEffectStayMost));
    v("fade", fade, vk::between(1, kEffectFadeMost));
    v("rest", rest);
}

// Once an effect has lain still `rest` frames, more than `stay`, fades it; true once it should go.
inline bool fadedAfterRest(vk::Sprite* sprite, std::int32_t rest, std::int32_t stay, std::int32_t fade) {
    return rest > stay && fadeStep(sprite, rest - stay, fade);
}

}  // namespace varkun::hazards
