/*
 * Places Prefab 7 below the marker, at the marker's x.
 */
#include "game/hazards/incoming_brisel.hpp"

namespace varkun {

void IncomingBrisel::fire(float x, float y) {
    place(Prefab, x, y - 7.0f);
}

}  // namespace varkun
