/*
 * Counts its own updates and removes the platform on the 451st.
 */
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
