#pragma once
// Warns at the right edge for a set number of frames, then sends the wototo in from 5 further right.
#include "game/hazards/incoming_marker.hpp"

namespace varkun {

class IncomingWototo : public IncomingMarker {
public:
    static constexpr std::string_view kName = "IncomingWototo";

protected:
    void fire(float x, float y) override;
};

}  // namespace varkun
