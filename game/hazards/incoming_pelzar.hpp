#pragma once
// Warns of Pelzar. It is made 33 to the left of the marker and high above the view; its template
// brings it down onto the character.
#include "game/hazards/incoming_marker.hpp"

namespace varkun {

class IncomingPelzar : public IncomingMarker {
public:
    static constexpr std::string_view kName = "IncomingPelzar";

protected:
    void fire(float x, float y) override;
};

}  // namespace varkun
