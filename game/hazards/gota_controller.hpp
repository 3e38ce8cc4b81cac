#pragma once
// A blood drop: flung up at random, it falls and comes to rest on a floor line of its own, a
// little below the ground's top, so the drops of one hit don't all lie on one row. Once it has
// lain there `stay` frames it fades and goes, so a long look at a death does not pile up drops.
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "game/hazards/effect_fade.hpp"

namespace varkun {

class gotacontroller : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "gotacontroller";

    std::int32_t stay = hazards::kEffectStay;  // frames it lies on its line before it fades
    std::int32_t fade = hazards::kEffectFade;  // frames of the fade

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    float fliper = 0.0f;      // horizontal push, -300 to 599; also the facing
    float xdd = 0.0f;         // horizontal nudge at creation, 0.01 to 0.99
    std::int32_t randon = 0;  // 0, 1 or 2: the step of the upward push
    float ultimo = 0.0f;      // depth of the floor line, in hundredths below the ground's top
    std::int32_t rest = 0;    // frames lain on its floor line
};

}  // namespace varkun
