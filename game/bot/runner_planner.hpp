#pragma once
// Chooses the runner's press for the next frame: it tries short sequences of jumps, slides and
// fast falls over the coming frames against where the dangers will be, and keeps the one that
// stays clear with the fewest presses, waiting while waiting is safe. A chosen sequence is kept
// and followed frame by frame; it is searched for again only when the world brings something new
// or stops going the way it was foreseen.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/bot/hazard_tracker.hpp"
#include "game/bot/runner_model.hpp"

namespace varkun::bot {

struct Plan {
    struct Step {
        int frame = 0;
        Press press = Press::None;
    };
    std::array<Step, 8> steps{};
    int count = 0;

    Plan& then(int frame, Press press) {
        steps[static_cast<std::size_t>(count++)] = {frame, press};
        return *this;
    }
    Press at(int frame) const;
    // The same presses one frame later in the plan's own time: what is left of it a frame on.
    Plan shifted() const;
};

struct PlanOutcome {
    int hitAt = HazardTracker::kHorizon;  // the first frame it is caught; kHorizon when never
    float clearance = 1e9f;     // the closest it comes to a danger (capped where it stops mattering)
    int footing = 0;            // where it stands when caught: 0 in the air, else the height it stands at
    int readyAt = -1;           // the first frame after its last press with both jumps back
    float standsAt = -1e9f;     // the height of the runner's feet at the end, when it stands then
    bool dropsThrough = false;  // it drops back through the platform the runner stands on
    bool safe() const { return hitAt == HazardTracker::kHorizon; }
};

// The dangers and supports that can matter on each coming frame: those near the runner's place.
// Built once a frame, so trying a sequence skips everything far away.
class Lookahead {
public:
    void build(const HazardTracker& world);
    struct Danger {
        vk::Vec2 centre, half;
    };
    const std::vector<Danger>& dangers(int frame) const { return dangers_[static_cast<std::size_t>(frame)]; }
    const std::vector<Support>& supports(int frame) const {
        return supports_[static_cast<std::size_t>(frame)];
    }
    // After this frame nothing near can hurt or carry the runner: only the ground is left.
    int lastEvent() const { return lastEvent_; }
    // Those of them under or over the runner's box, as a step meets them.
    const std::vector<Support>& touching(int frame) const {
        return touching_[static_cast<std::size_t>(frame)];
    }
    // The bouncers near the runner's place on that frame; with none in the world, the runner's
    // pass through one need not be followed at all.
    const std::vector<Bouncer>& bouncers(int frame) const {
        return bouncers_[static_cast<std::size_t>(frame)];
    }
    bool anyBouncers() const { return anyBouncers_; }

private:
    std::array<std::vector<Danger>, HazardTracker::kHorizon> dangers_;
    std::array<std::vector<Support>, HazardTracker::kHorizon> supports_, touching_;
    std::array<std::vector<Bouncer>, HazardTracker::kHorizon> bouncers_;
    bool anyBouncers_ = false;
    int lastEvent_ = -1;
};

// The runner frame by frame as it begins each frame, with the closest call so far.
using Trail = std::vector<std::pair<RunnerModel, float>>;

// The runner left to wait from some frame on, played on through whatever catches it: a sequence
// whose runner, its presses done, comes to be as this one is on some frame, goes on as it does
// from there.
struct WaitingTrail {
    int from = 0;  // the frame its first entry begins
    struct Frame {
        RunnerModel runner;     // as the frame begins
        int hitAt = 0;          // the first frame it is caught from here on (kHorizon: never)
        float closest = 0.0f;   // the closest call from here on, up to that catch
        int footing = 0;        // where it stands when caught then
        float standsAt = 0.0f;  // the height of its feet at the end, when nothing catches it
    };
    std::vector<Frame> frames;
    void play(RunnerModel runner, const Lookahead& ahead, int from);
};

PlanOutcome tryPlan(RunnerModel runner, const Plan& plan, const Lookahead& ahead,
                    const WaitingTrail* waiting = nullptr);

class RunnerPlanner {
public:
    // The press for the next frame, given the runner as seen and the world as foreseen.
    Press next(const RunnerModel& runner, const HazardTracker& world);
    void reset() { held_ = false; }
    // Nothing is near and nothing is planned: a moment to try something out.
    bool calm() const;

private:
    Press search(const RunnerModel& runner);
    bool standsAsForeseen(const RunnerModel& runner, const HazardTracker& world) const;
    // A way up onto a raised platform coming in (see climbAbove_), safe or comfortable.
    bool findClimb(bool comfortably, Plan& found, PlanOutcome& outcome) const;
    PlanOutcome foreseeWaiting(const RunnerModel& runner);
    void noteRaisedPlatform(const RunnerModel& runner, const PlanOutcome& idle);
    Press holdCalm(const RunnerModel& runner, const PlanOutcome& idle);
    // Given up once it would cost `beat` or more.
    bool rollCandidate(std::size_t i, const PlanOutcome& idle, float beat);
    void continueBest(const RunnerModel& runner, Plan& best, PlanOutcome& bestOutcome, float& bestCost);
    void continueLead(const RunnerModel& runner, const Plan& lead, int leadHitAt, Plan& best,
                      PlanOutcome& bestOutcome, float& bestCost);

    Lookahead ahead_;
    bool held_ = false;  // a sequence is being followed
    Plan plan_;
    PlanOutcome promised_;               // what the sequence was expected to give when chosen
    RunnerModel expected_;               // where the runner should be this frame if all went as foreseen
    std::vector<PlanOutcome> outcomes_;  // of each candidate in the last search
    Trail waiting_;                      // the runner frame by frame if it only waits
    PlanOutcome idle_;                   // and what that gives
    WaitingTrail waitingTrail_;
    // The runner frame by frame after one press, by that press (see openingIndex), and after a
    // lead sequence and waiting: what longer sequences go on from.
    struct Opening {
        int from = -1;
        PlanOutcome outcome;
        Trail frames;
    };
    std::vector<Opening> openings_ = std::vector<Opening>(2 * HazardTracker::kHorizon);
    Trail leadTrail_;
    WaitingTrail leadWaiting_;
    std::uint64_t news_ = 0;
    int sinceSearch_ = 0;
    RunnerModel lastRunner_;  // as seen a frame ago
    std::size_t supportsSeen_ = 0, bouncersSeen_ = 0;
    int sinceLook_ = 0;        // frames the held sequence has been kept without going over it
    float climbAbove_ = 0.0f;  // ending on a top above this is a level up (see findClimb)
    int edgeAt_ = 0;           // the frame that raised platform's edge is over the runner
};

}  // namespace varkun::bot
