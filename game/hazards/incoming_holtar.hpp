#pragma once
// Warns of Holtar, which charges from behind: it is made 5 further back, at the marker's height.
#include "game/hazards/incoming_marker.hpp"

namespace varkun {

class IncomingHoltar : public IncomingMarker {
public:
    static constexpr std::string_view kName = "IncomingHoltar";

protected:
    void fire(float x, float y) override;
};

}  // namespace varkun
