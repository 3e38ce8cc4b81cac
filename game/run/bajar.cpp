/*
 * Moves its object to the origin on request, wherever it was before.
 */
#include "game/run/bajar.hpp"

namespace varkun {

void Bajar::irAbajo() {
    setPosition(0.0f, 0.0f, 0.0f);
}

vk::MethodTable Bajar::methods() {
    return {
        {"irAbajo", vk::method<&Bajar::irAbajo>()},
    };
}

}  // namespace varkun
