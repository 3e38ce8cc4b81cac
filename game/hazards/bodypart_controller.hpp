#pragma once
// A flying body part: one of ten pictures, flung up at random. It passes through everything for
// its first 59 frames, so the burst is not knocked about by the body it came from, then turns solid.
// Once it has lain still `stay` frames it fades and goes, like the drops.
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "game/hazards/effect_fade.hpp"

namespace varkun {

class bodypartController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "bodypartController";

    vk::SpriteRef spr1, spr2, spr3, spr4, spr5, spr6, spr7, spr8, spr9, spr10;
    std::int32_t stay = hazards::kEffectStay;  // frames it lies still before it fades
    std::int32_t fade = hazards::kEffectFade;  // frames of the fade

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    float randon = 0.0f;       // 0 to 22.25 in steps of 0.25: the size of the upward push
    float fliper = 0.0f;       // horizontal push, -400 to 499
    std::int32_t esprait = 0;  // the picture drawn, 1 to 10
    std::int32_t cont = 0;     // frames lived
    std::int32_t rest = 0;     // frames lain still since it turned solid
};

}  // namespace varkun
