#include "game/hazards/incoming_dravia.hpp"

namespace varkun {

namespace {
constexpr float kEntryY = 13.0f;  // just above the top of the view
}

void IncomingDravia::fire(float x, float) {
    place(Prefab, x, kEntryY);
}

}  // namespace varkun
