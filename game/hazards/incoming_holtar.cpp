/*
 * Places Prefab 5 left of the marker: a marker at -18 gives -23.
 */
#include "game/hazards/incoming_holtar.hpp"

namespace varkun {

void IncomingHoltar::fire(float x, float y) {
    place(Prefab, x - 5.0f, y);
}

}  // namespace varkun
