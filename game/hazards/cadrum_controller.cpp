#include "game/hazards/cadrum_controller.hpp"

#include "engine/core/object.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/physics/body.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {
constexpr std::int32_t kStrikeAt = 40;
constexpr std::int32_t kAfterStrike = 15;  // the next blow comes 25 frames later
constexpr std::int32_t kLastStrike = 3;    // blows 0 to 3: four in all
constexpr float kGrabX = -10.75f;
// Where the held character hangs, from Cadrum: in front of it and up in its arms.
constexpr float kHoldDx = -1.1f;
constexpr float kHoldDy = 0.8f;
}  // namespace

void CadrumController::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("sound", sound);
    v("cont", cont);
    v("contGolpes", contGolpes);
}

void CadrumController::start() {
    varkun = run::findVarkun(*this);
}

void CadrumController::update() {
    walkWithWorld(varkun);
    // Still walking: its box is on until it grabs.
    if (colliderEnabled(vk::ColliderShape::Box)) return;
    if (++cont == kStrikeAt && contGolpes <= kLastStrike) {
        sendMessage(varkun, "Deathsound");
        sendMessage(varkun, "PlayHitSounds");
        cont = kAfterStrike;
        ++contGolpes;
    }
}

void CadrumController::onTriggerEnter(const vk::Contact& c) {
    if (!run::touchesCharacter(c)) return;
    const VarkunController* v = run::varkunOf(*this, varkun);
    if (!v || v->isDie) return;

    setPosition(kGrabX, y());
    if (!sound) {
        // The field `sound` hides the source of the same name.
        if (auto* s = Behaviour::sound()) s->play();
        sound = true;
    }
    if (auto* a = animator()) a->play("CadrumGrab");
    sendMessage(varkun, "GrabbedAlarm");
    vk::Object* held = get(varkun);
    if (held) held->setPosition({x() + kHoldDx, y() + kHoldDy, 0.0f});
    // Spent: it cannot grab twice, and the strikes start counting.
    spend();
    if (held && held->body) held->body->gravityScale = 0.0f;
}

}  // namespace varkun
