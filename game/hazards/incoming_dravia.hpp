#pragma once
// Warns of Dravia, who sinks from above: she is made over the marker, just above the view.
#include "game/hazards/incoming_marker.hpp"

namespace varkun {

class IncomingDravia : public IncomingMarker {
public:
    static constexpr std::string_view kName = "IncomingDravia";

protected:
    void fire(float x, float y) override;
};

}  // namespace varkun
