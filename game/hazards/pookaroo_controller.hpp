#pragma once
// The cameo: slides in from the right edge, calls out once on arrival, holds for 50 frames and
// slides back out, removing itself well past the edge.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class pookarooController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "pookarooController";

    vk::ClipRef clipPookaroo;

    void fields(vk::FieldVisitor& v) override;
    void update() override;

private:
    bool goBack = false;       // it has arrived and is going back
    std::int32_t intstay = 0;  // frames since arrival
    bool played = false;       // the call has been played
};

}  // namespace varkun
