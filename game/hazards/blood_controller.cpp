// Registration: Splashed is called by name from the splash animation.
#include "game/hazards/blood_controller.hpp"

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerBloodController(vk::BehaviourRegistry& registry) {
    registry.add<bloodController>("bloodController",
                                  {{"Splashed", vk::method<&bloodController::Splashed>()}});
}

}  // namespace varkun
