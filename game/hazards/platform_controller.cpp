/*
 * Looks the character up once, then passes it to scrollAsPiece() on every update.
 */
#include "game/hazards/platform_controller.hpp"

#include "game/run/run_rules.hpp"

namespace varkun {

void platformController::start() {
    varkun = run::findVarkun(*this);
}

void platformController::update() {
    scrollAsPiece(varkun);
}

}  // namespace varkun
