#pragma once
// The on-screen pause and sound controls of a player's own window: drawn in the game's picture,
// answered before the game sees the input, so a tap on them never jumps or slides. A paused run
// holds its frames; it goes on after a short count-in, and so does a run whose window comes back
// into focus. Scripted, recorded and headless sessions never make them.
#include <cstdint>
#include <functional>
#include <unordered_set>

#include "engine/base/types.hpp"
#include "engine/input/input.hpp"

namespace vk {
class Game;
class Object;
}  // namespace vk

namespace varkun {

class PauseAndMute {
public:
    static constexpr std::int32_t kCountFrames = 30;  // each number of the count-in
    static constexpr std::int32_t kCount = 3;

    struct Hooks {
        std::function<bool()> muted;
        std::function<void(bool)> setMuted;
        std::function<void(bool)> setSoundPaused;  // the game's sound holds with its frames
    };
    PauseAndMute(vk::Game& game, Hooks hooks);

    // Takes the controls' own touches out of this frame's input and answers them. True when the
    // game runs this frame; false while paused or counting in.
    bool admit(vk::InputSnapshot& input);
    // The window has its focus back: a run that was going counts in before it goes on.
    void focusRegained();
    bool holding() const { return paused_ || countIn_ > 0; }

private:
    bool runGoing() const;
    bool hits(const vk::Object* control, const vk::Touch& touch, const vk::InputSnapshot& input) const;
    void show();

    vk::Game& game_;
    Hooks hooks_;
    bool soundHeld_ = false;
    vk::ObjectId pause_ = 0, mute_ = 0, veil_ = 0, words_ = 0;
    std::unordered_set<std::int32_t> ours_;  // touches that began on a control or on the veil
    bool paused_ = false;
    std::int32_t countIn_ = 0;  // frames of count-in left
};

}  // namespace varkun
