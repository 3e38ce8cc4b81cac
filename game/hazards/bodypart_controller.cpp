#include "game/hazards/bodypart_controller.hpp"

#include "engine/base/random.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"

namespace varkun {

namespace {
constexpr std::int32_t kSolidFrame = 60;
// Slower than this (units a second) it counts as lying still, even while the solver still rocks
// it a little where it lies on other parts.
constexpr float kStillSpeed = 0.1f;
// Past the ends of the ground a part would fall for ever.
constexpr float kLowestY = -50.0f;
}  // namespace

void bodypartController::fields(vk::FieldVisitor& v) {
    v("spr1", spr1);
    v("spr2", spr2);
    v("spr3", spr3);
    v("spr4", spr4);
    v("spr5", spr5);
    v("spr6", spr6);
    v("spr7", spr7);
    v("spr8", spr8);
    v("spr9", spr9);
    v("spr10", spr10);
    v("randon", randon);
    v("fliper", fliper);
    v("esprait", esprait);
    v("cont", cont);
    hazards::fadeFields(v, stay, fade, rest);
}

void bodypartController::start() {
    randon = static_cast<float>(random().range(0, 90)) * 0.25f;
    fliper = static_cast<float>(random().range(0, 900) - 400);
    if (vk::Body* b = body()) b->addForce({fliper, randon * 50.0f + 1200.0f});
    esprait = random().range(1, 11);
    const vk::SpriteRef* const pictures[] = {&spr1, &spr2, &spr3, &spr4, &spr5,
                                             &spr6, &spr7, &spr8, &spr9, &spr10};
    if (vk::Sprite* s = sprite()) s->setPicture(pictures[esprait - 1]->name);
}

void bodypartController::update() {
    ++cont;
    if (cont == kSolidFrame) {
        setColliderEnabled(vk::ColliderShape::Circle, true);
        setColliderEnabled(vk::ColliderShape::Box, true);
    }
    if (y() < kLowestY) destroy();
    // A ghost falls through everything, so only a solid part can have come to rest.
    if (cont >= kSolidFrame && rest <= stay + fade) {
        const vk::Body* b = body();
        const vk::Vec2 v = b ? b->velocity() : vk::Vec2{};
        if (v.x * v.x + v.y * v.y < kStillSpeed * kStillSpeed) ++rest;
    }
    if (hazards::fadedAfterRest(sprite(), rest, stay, fade)) destroy();
}

}  // namespace varkun
