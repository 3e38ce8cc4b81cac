#pragma once
// Warns under the character for a set number of frames, then sends the Brisel up from 7 below.
#include "game/hazards/incoming_marker.hpp"

namespace varkun {

class IncomingBrisel : public IncomingMarker {
public:
    static constexpr std::string_view kName = "IncomingBrisel";

protected:
    void fire(float x, float y) override;
};

}  // namespace varkun
