#pragma once
// Warns of Pelzar. It is made 33 to the left of the marker and high above the view; its template
// brings it down onto the character.
#include "game/hazards/incoming_marker.hpp"

namespace varkun {

class IncomingPelzar : public IncomingMarker {
protected:
    void fire(float x, float y) override;
};

}  // namespace varkun
