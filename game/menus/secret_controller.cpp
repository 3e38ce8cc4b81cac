#include "game/menus/secret_controller.hpp"

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void SecretController::start() {
    if (store().get(progress::kSecretosEncontrados) <= 0) store().set(progress::kSecretosEncontrados, 1);
}

}  // namespace varkun

// Registration: no callable methods.
#include "engine/core/registry.hpp"
#include "game/menus/register_menus.hpp"

namespace varkun {

void registerSecretController(vk::BehaviourRegistry& registry) {
    registry.add<SecretController>("SecretController");
}

}  // namespace varkun
