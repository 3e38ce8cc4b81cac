#include "game/hazards/bumper_controller.hpp"

#include "engine/gfx/sprite.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

void bumpercontroller::start() {
    varkun = run::findVarkun(*this);
}

void bumpercontroller::update() {
    scrollAsPiece(varkun);
}

void bumpercontroller::onTriggerEnter(const vk::Contact& c) {
    if (!run::touchesCharacter(c)) return;
    sendMessage(varkun, "AnotherJump");
    if (auto* s = sound()) s->play();
    // It stays, invisible and still a trigger: every later pass bounces again.
    if (auto* s = sprite()) s->setVisible(false);
}

}  // namespace varkun
