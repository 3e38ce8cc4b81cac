/*
 * Drops the marker's height: a marker at x 10 gives (-23, 13).
 */
#include "game/hazards/incoming_pelzar.hpp"

namespace varkun {

void IncomingPelzar::fire(float x, float /*y*/) {
    place(Prefab, x - 33.0f, 13.0f);
}

}  // namespace varkun
