#include "game/hazards/incoming_quessa.hpp"

namespace varkun {

void IncomingQuessa::fire(float x, float /*y*/) {
    place(Prefab, x, 11.5f);
}

}  // namespace varkun
