#pragma once
// The search for a surviving script, on the real game: every candidate press is tried from a forked
// copy of the run at the frame before it, so a sweep over a window costs one run of its prefix.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/solver/sim.hpp"

namespace solver {

struct Outcome {
    std::int64_t lostFrame = 0;  // 0: survived up to the horizon
    std::string culprit;
    float y = 0;  // the runner's height when lost
    bool survived() const { return lostFrame == 0; }
    // Later is better; surviving beats everything.
    std::int64_t score() const { return survived() ? INT64_MAX : lostFrame; }
};

struct PressMargin {
    Step step;
    // Frames it may come earlier / later and still survive: with the rest of the script kept, or,
    // where the shift changes what the world draws later (a jump's sound takes a random number),
    // with the later presses found again for the world that comes.
    int early = 0, late = 0;
    std::string earlyCulprit, lateCulprit;  // who kills just past each edge ("" when capped)
};

struct Result {
    bool survived = false;
    Plan plan;
    std::vector<PressMargin> margins;
    std::int64_t horizon = 0;
    std::int64_t lostFrame = 0;  // with no surviving plan: the furthest any plan got
    std::string culprit;
    std::int64_t sims = 0;
    double seconds = 0;
};

struct Limits {
    int window = 70;   // how far before a death a new press is looked for
    int branches = 3;  // candidates tried per death, best first
    int maxPresses = 40;
    std::int64_t budget = 30000;  // candidate runs before giving up
    int marginCap = 30;           // margins are measured up to this many frames either side
    int minRoom = 13;             // frames a chosen press must work over, in the first search
    int jobs = 2;                 // runs in flight at once
    int goal = 6;                 // frames of room either side a person needs; tighter plans are widened
};

class Solver {
public:
    Solver(World& world, Setup setup, Limits limits);
    Result solve();
    // Whether a given plan survives, and its margins when `measure`; with `centred`, a surviving
    // plan's presses are first moved to the middle of the frames where each still works.
    Result check(const Plan& plan, bool measure = true, bool centred = false, bool widened = false);
    std::int64_t horizon() const { return horizon_; }

private:
    Outcome simulate(const Plan& plan);
    // Outcome of `base` plus a press of `key` at each frame from `from` to `to`.
    std::vector<Outcome> sweep(const Plan& base, Press key, std::int64_t from, std::int64_t to);
    // The same with the presses `extra(t)` added for each frame t (all on t or later).
    std::vector<Outcome> sweep(const Plan& base, std::int64_t from, std::int64_t to,
                               const std::function<Plan(std::int64_t)>& extra);
    // True when a plan that keeps `prefix` and adds presses only after it survives.
    bool completes(const Plan& prefix, std::int64_t budget);
    // Adds presses after `plan` until it survives, within `budget` runs; false when none does.
    bool complete(Plan& plan, std::int64_t budget);
    // A surviving plan whose tightest press has less room than the goal: a fast fall (or a slide)
    // after that press, or just before it, with the presses after it found again, often gives
    // every press more room. Each try is centred and measured; the best is kept.
    void widen(Plan& plan, std::vector<PressMargin>& margins);
    bool extend(Plan& plan, const Outcome& now, int depth);
    // A press that gets past a death, by the middle of the frames where it does.
    struct Candidate {
        Step step;
        Outcome outcome;
        std::int64_t run;  // neighbours with the same or a better outcome: room either side
    };
    struct Gaps {
        int from, to, step;  // frames between a pair's two presses
    };
    std::vector<Candidate> singlePresses(const Plan& plan, std::int64_t death);
    std::vector<Candidate> pairPresses(const Plan& plan, const Outcome& now);
    void addPairs(const Plan& plan, const Outcome& now, std::int64_t from,
                  std::initializer_list<std::pair<Press, Press>> keys, Gaps gaps,
                  std::vector<Candidate>& candidates);
    void dropNarrow(std::vector<Candidate>& candidates) const;
    void centre(Plan& plan, int passes);
    std::vector<PressMargin> margins(const Plan& plan);

    World& world_;
    Setup setup_;
    Limits limits_;
    // The room asked of re-found presses while margins are measured: the asked minimum, whichever
    // pass of the search is running, so a search and a --check measure one plan alike.
    const int measureRoom_;
    std::int64_t horizon_ = 0;
    std::int64_t sims_ = 0;
    Outcome best_;
};

std::string describe(Press key);

}  // namespace solver
