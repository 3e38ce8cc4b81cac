#pragma once
// Warns of Quessa. It is made at a fixed height, whatever the marker's; its template brings it in
// from the right.
#include "game/hazards/incoming_marker.hpp"

namespace varkun {

class IncomingQuessa : public IncomingMarker {
public:
    static constexpr std::string_view kName = "IncomingQuessa";

protected:
    void fire(float x, float y) override;
};

}  // namespace varkun
