/*
 * Places Prefab 5 right of the marker: a marker at 18 gives 23.
 */
#include "game/hazards/incoming_wototo.hpp"

namespace varkun {

void IncomingWototo::fire(float x, float y) {
    place(Prefab, x + 5.0f, y);
}

}  // namespace varkun
