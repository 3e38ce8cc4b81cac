/*
 * Random draws at the start fix the drop's push and its floor line. Each frame then holds a landed
 * drop on that line and counts its rest. The shared fade reads that count and says when to destroy
 * it.
 */
#include "game/hazards/gota_controller.hpp"

#include "engine/base/random.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"

namespace varkun {

namespace {
constexpr float kGroundTop = -10.0f;
}

void gotacontroller::fields(vk::FieldVisitor& v) {
    v("fliper", fliper);
    v("xdd", xdd);
    v("randon", randon);
    v("ultimo", ultimo);
    hazards::fadeFields(v, stay, fade, rest);
}

void gotacontroller::start() {
    fliper = static_cast<float>(random().range(0, 900) - 300);
    xdd = static_cast<float>(random().range(1, 100)) / 100.0f;
    // A nudge sideways so the drops of one hit don't start on one point.
    setPosition(x() + xdd, y());
    // Integer division: a draw of 8 gives 2, an upward push of 1300.
    randon = random().range(0, 9) / 4;
    if (vk::Body* b = body()) b->addForce({fliper, static_cast<float>(randon * 50 + 1200)});
    if (fliper < 0.0f) {
        if (vk::Sprite* s = sprite()) s->flipX = true;
    }
    ultimo = static_cast<float>(random().range(1, 100));
}

void gotacontroller::update() {
    const float floor = kGroundTop - ultimo / 100.0f;
    if (y() <= floor) {
        setPosition(x(), floor);
        // Without this, gravity would keep building up speed while the drop is held.
        if (vk::Body* b = body()) b->setVelocity({0.0f, 0.0f});
        ++rest;
    }
    if (hazards::fadedAfterRest(sprite(), rest, stay, fade)) destroy();
}

}  // namespace varkun
