/*
 * Adds the run's behaviour classes to a registry the caller owns, with nothing kept here. The
 * header only forward-declares the registry, so its full definition has to be included here for
 * the add calls to compile.
 */
#include "game/run/register_run.hpp"

#include "engine/core/registry.hpp"
#include "game/run/bajar.hpp"
#include "game/run/chase_y.hpp"
#include "game/run/controls_coach.hpp"
#include "game/run/destroy_start.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/global_info_controller.hpp"
#include "game/run/hud_controller.hpp"
#include "game/run/hud_start_script.hpp"
#include "game/run/mates_icon_controller.hpp"
#include "game/run/run_summary.hpp"
#include "game/run/skin_from_store.hpp"
#include "game/run/title_progress.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

// A new behaviour needs its include above as well as its line here, since add takes the class
// itself as template argument.
void registerRunBehaviours(vk::BehaviourRegistry& registry) {
    registry.add<VarkunController>();
    registry.add<GlobalInfoController>();
    registry.add<ChaseY>();

    registry.add<GameController>();
    registry.add<Destroystart>();
    registry.add<HUDController>();
    registry.add<Bajar>();
    registry.add<HuDStartScript>();
    registry.add<MatesIconController>();

    // A new player's first minute.
    registry.add<skinFromStore>();
    registry.add<titleProgress>();
    registry.add<controlsCoach>();
    registry.add<runSummary>();
}

}  // namespace varkun
