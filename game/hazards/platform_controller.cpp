#include "game/hazards/platform_controller.hpp"

#include "game/hazards/left_edge.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

void platformController::start() {
    varkun = run::findVarkun(*this);
}

void platformController::update() {
    // Removal comes first, so a platform far off screen goes even while the world stands still.
    if (hazards::pastLeftEdge(x())) destroy();
    if (run::worldStandsStill(*this, varkun)) return;
    setPosition(x() - run::kScrollStep, y());
}

}  // namespace varkun
