#pragma once
// Teaches a new player the controls: where to touch (right half jumps, left half slides, drops
// and falls fast) and, until a touch is seen, the keys. It stays until the player's first death
// or first landed jump and finished slide, and is not shown again once learnt (saved).
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class controlsCoach : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "controlsCoach";

    vk::ObjectRef varkun;  // looked up at start
    // The right half's lesson: its panel and words, its picture, its key.
    vk::ObjectRef jumpSide, jumpIcon, upKey;
    // The left half's.
    vk::ObjectRef downSide, downIcon, downKey;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    void learnt();
    void removeAll();
    std::int32_t lastState = 0;
    bool jumped = false;  // a jump ended in a landing
    bool slid = false;    // a slide ended on its own feet
    bool sawTouch = false;
};

}  // namespace varkun
