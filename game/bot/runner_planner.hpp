#pragma once
// Chooses the runner's press for the next frame: it tries short sequences of jumps, slides and
// fast falls over the coming frames against where the dangers will be, and keeps the one that
// stays clear with the fewest presses, waiting while waiting is safe.
#include <array>

#include "game/bot/hazard_tracker.hpp"
#include "game/bot/runner_model.hpp"

namespace varkun::bot {

struct Plan {
    struct Step {
        int frame = 0;
        Press press = Press::None;
    };
    std::array<Step, 3> steps{};
    int count = 0;

    Plan& then(int frame, Press press) {
        steps[static_cast<std::size_t>(count++)] = {frame, press};
        return *this;
    }
    Press at(int frame) const;
};

struct PlanOutcome {
    int hitAt = HazardTracker::kHorizon;  // the first frame it is caught; kHorizon when never
    float clearance = 1e9f;               // the closest it comes to a danger
};

PlanOutcome tryPlan(RunnerModel runner, const Plan& plan, const HazardTracker& world);

// The press for the next frame.
Press choosePress(const RunnerModel& runner, const HazardTracker& world);

}  // namespace varkun::bot
