#pragma once
// A built-in player. Each frame it looks at the world (what is on the screen) and answers with
// the input a player would give: keys for the runner, presses of buttons by name in the menus.
// It never reaches into the game's behaviours, so whatever it does a recording of its input
// replays. Seeded: the same seed and the same world give the same input.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/random.hpp"
#include "engine/input/script.hpp"
#include "game/bot/hazard_tracker.hpp"
#include "game/bot/runner_model.hpp"
#include "game/bot/runner_planner.hpp"
#include "game/bot/world_view.hpp"

namespace varkun::bot {

class Bot {
public:
    enum class Style {
        Wander,   // plays runs and now and then browses the menus from the title
        RunOnly,  // only plays runs (the title's demo)
    };

    Bot(std::uint64_t seed, Style style);

    // The input for the next frame, given the world after the last one.
    std::vector<vk::InputAction> decide(const WorldView& view);

    // The run scene before its run starts: the title's menu is showing.
    static bool atTitle(const WorldView& view);
    // The run is over and its way out is on screen.
    static bool runOver(const WorldView& view);

private:
    void enterScene(const WorldView& view);
    void playTitle(const WorldView& view, std::vector<vk::InputAction>& out);
    void playRun(const WorldView& view, std::vector<vk::InputAction>& out);
    void browseMenu(const WorldView& view, std::vector<vk::InputAction>& out);
    void pressKey(vk::Key key, std::vector<vk::InputAction>& out);
    void pressButton(const std::string& name, std::vector<vk::InputAction>& out);
    int pause(int low, int high) { return random_.range(low, high); }

    vk::Random random_;
    Style style_;
    std::string scene_;
    vk::ObjectId runnerId_ = 0;  // a new runner means the run scene was loaded anew
    int wait_ = 0;               // frames before the next menu action
    int menuPresses_ = 0, menuPressesLeft_ = 0;
    std::vector<vk::Key> held_;  // keys to let go of next frame

    HazardTracker world_;
    RunnerModel runner_;
    RunnerPlanner planner_;
    float lastY_ = 0.0f;
    float lastDy_ = 0.0f;
    bool seenRunner_ = false;
    bool jumpedLastFrame_ = false;
    Press pending_ = Press::None;  // pressed for the frame being played, not yet seen to act
    // What a slide does, read off the runner's own box: how long it stays low and how low.
    void watchSlide(const SeenObject& runner, bool slideStarted);
    int lowFrames_ = 0;
    bool slideKnown_ = false;    // a whole slide has been watched
    bool slideWatched_ = false;  // the low box now showing came from a slide from a run
    int slideLength_ = RunnerModel{}.slideLength;
    float slideTop_ = RunnerModel{}.slideTop;
};

}  // namespace varkun::bot
