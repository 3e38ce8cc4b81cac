/*
 * Raises the stored secrets count to one at start; a count already positive stays untouched.
 */
#include "game/menus/secret_controller.hpp"

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void SecretController::start() {
    if (store().get(progress::kSecretosEncontrados) <= 0) store().set(progress::kSecretosEncontrados, 1);
}

}  // namespace varkun
