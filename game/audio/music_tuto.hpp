#pragma once
// Plays what its source starts with, then from frame 1060 a second piece, restarted every 1400
// frames.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class musicTuto : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "musicTuto";

    vk::ClipRef clip2;
    std::int32_t cont = 0;
    bool flag = false;

    void fields(vk::FieldVisitor& v) override;
    void update() override;
};

}  // namespace varkun
