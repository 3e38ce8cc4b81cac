/*
 * Binds the name "Splashed" to the member that destroys the object.
 */
#include "game/hazards/blood_controller.hpp"

namespace varkun {

vk::MethodTable bloodController::methods() {
    return {
        {"Splashed", vk::method<&bloodController::Splashed>()},
    };
}

}  // namespace varkun
