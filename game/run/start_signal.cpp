/*
 * Held Up starts the run even without a character; otherwise the character's localStart decides,
 * and a missing character gives false.
 */
#include "game/run/start_signal.hpp"

#include "engine/core/game.hpp"
#include "engine/input/input.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun::run {

bool startSignal(const vk::Behaviour& self, vk::ObjectRef varkun) {
    if (self.game().input().keyHeld(vk::Key::Up)) return true;
    const VarkunController* v = varkunOf(self, varkun);
    return v != nullptr && v->localStart;
}

}  // namespace varkun::run
