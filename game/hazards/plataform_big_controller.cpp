#include "game/hazards/plataform_big_controller.hpp"

namespace varkun {

namespace {
constexpr std::int32_t kLifetimeFrames = 450;
}

void PlataformBigController::update() {
    ++cont;
    if (cont > kLifetimeFrames) destroy();
}

}  // namespace varkun

// Registration: the name templates use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerPlataformBigController(vk::BehaviourRegistry& registry) {
    registry.add<PlataformBigController>("PlataformBigController");
}

}  // namespace varkun
