#pragma once
// The intro's music: a first piece, then from frame 1140 a second one, restarted every 1395 frames.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class introMusicController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "introMusicController";

    vk::ClipRef clip1;
    vk::ClipRef clip2;
    bool b1 = false;
    bool b2 = false;
    std::int32_t cont = 0;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
};

}  // namespace varkun
