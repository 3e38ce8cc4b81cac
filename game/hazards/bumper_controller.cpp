#include "game/hazards/bumper_controller.hpp"

#include "engine/gfx/sprite.hpp"
#include "engine/base/contact.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/hazards/left_edge.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

void bumpercontroller::start() {
    varkun = run::findVarkun(*this);
}

void bumpercontroller::update() {
    if (hazards::pastLeftEdge(x())) destroy();
    if (run::worldStandsStill(*this, varkun)) return;
    setPosition(x() - run::kScrollStep, y());
}

void bumpercontroller::onTriggerEnter(const vk::Contact& c) {
    if (c.otherTag != "varkun") return;
    sendMessage(varkun, "AnotherJump");
    if (auto* s = sound()) s->play();
    // It stays, invisible and still a trigger: every later pass bounces again.
    if (auto* s = sprite()) s->setVisible(false);
}

}  // namespace varkun

// Registration: the name templates use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerBumperController(vk::BehaviourRegistry& registry) {
    registry.add<bumpercontroller>("bumpercontroller");
}

}  // namespace varkun
