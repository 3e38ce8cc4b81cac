#pragma once
// Beside the skin holder in a scene that may be the first of a launch (the title opened straight,
// the title's demo): the holder starts out holding the saved skin, so the character and the
// pickups that read it at their start wear the player's skin from the first frame.
#include "engine/core/behaviour.hpp"

namespace varkun {

class skinFromStore : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "skinFromStore";

    void start() override;
};

}  // namespace varkun
