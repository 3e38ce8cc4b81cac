#include "game/bot/runner_planner.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varkun::bot {

namespace {

constexpr int kHorizon = HazardTracker::kHorizon;
constexpr float kMargin = 0.10f;         // foresight is not exact: keep this far from every danger
constexpr float kComfort = 0.6f;         // closer than this costs, so the bot prefers wide berths
constexpr float kSlack = 0.1f;           // a kept sequence may come this much closer than promised
constexpr int kCloseTrouble = 24;        // nearer than this, no way through is looked for more often
constexpr int kSearchEvery = 6;          // while the trouble is far, every few frames
constexpr int kSearchEveryClose = 2;     // and close, every other frame (at once when it changes)
constexpr float kMostWaitBonus = 0.08f;  // the most that waiting takes off a sequence's cost

// Every sequence worth trying, from now or after a wait.
const std::vector<Plan>& candidatePlans() {
    static const std::vector<Plan> plans = [] {
        std::vector<Plan> out;
        const int delays[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 18, 22, 26, 30, 35, 40, 46, 52};
        for (int d : delays) {
            out.push_back(Plan{}.then(d, Press::Up));
            for (int g : {4, 7, 10, 14, 18, 22, 27, 32})
                out.push_back(Plan{}.then(d, Press::Up).then(d + g, Press::Up));
            for (int g : {1, 6, 10, 15, 20, 26})
                out.push_back(Plan{}.then(d, Press::Up).then(d + g, Press::Down));
            for (int g1 : {7, 14, 22})
                for (int g2 : {8, 16})
                    out.push_back(
                        Plan{}.then(d, Press::Up).then(d + g1, Press::Up).then(d + g1 + g2, Press::Down));
            // A hop cut short by a fast fall, then a slide once back on the ground.
            for (int g : {1, 4})
                for (int s : {16, 22, 30})
                    out.push_back(
                        Plan{}.then(d, Press::Up).then(d + g, Press::Down).then(d + s, Press::Down));
            out.push_back(Plan{}.then(d, Press::Down));
            for (int g : {6, 12, 20}) out.push_back(Plan{}.then(d, Press::Down).then(d + g, Press::Up));
            out.push_back(Plan{}.then(d, Press::Down).then(d + 6, Press::Down));
        }
        // One press long after: what a second sequence after a first one may need.
        for (int d : {60, 70, 80, 92, 105, 120}) {
            out.push_back(Plan{}.then(d, Press::Up));
            out.push_back(Plan{}.then(d, Press::Down));
        }
        // Fewest presses first: once a way is safe, longer ones cannot beat it.
        std::stable_sort(out.begin(), out.end(),
                         [](const Plan& a, const Plan& b) { return a.count < b.count; });
        return out;
    }();
    return plans;
}

constexpr float kLevel = 1.0f;       // higher than this above the feet, a top is another level
constexpr float kClimbBonus = 2.5f;  // what ending a level up takes off a sequence's cost
constexpr int kClimbWithin = 70;     // a way up starts no sooner than this before the edge comes
constexpr float kNoClimb = 1e9f;

// Up on a platform the runner is out of reach of what leaps from the ground, and under a row of
// them it cannot get back up: leaving one on purpose costs what climbing onto one gains.
constexpr float kDropCost = 2.5f;

float cost(const Plan& plan, const PlanOutcome& o) {
    float c = static_cast<float>(plan.count);
    if (o.dropsThrough) c += kDropCost;
    if (o.clearance < kComfort) c += (kComfort - o.clearance) * 3.0f;
    // Of two safe ways, the one that can wait keeps the runner's options open.
    if (plan.count > 0) c -= kMostWaitBonus / 20.0f * static_cast<float>(std::min(plan.steps[0].frame, 20));
    return c;
}

// The least a sequence can cost, however wide its berth.
float leastCost(const Plan& plan) {
    return cost(plan, PlanOutcome{});
}

constexpr float kNoBound = 1e9f;
constexpr int kOutdone = -2;  // a sequence given up once it could no longer beat the best one

// Plans are grouped by their first press: its delay's place in the list, and up or down.
std::size_t openingIndex(const Plan::Step& step) {
    return static_cast<std::size_t>(step.frame) * 2 + (step.press == Press::Up ? 0 : 1);
}

bool comfortable(const PlanOutcome& o) {
    return o.safe() && o.clearance >= kComfort;
}

}  // namespace

Press Plan::at(int frame) const {
    for (int i = 0; i < count; ++i)
        if (steps[static_cast<std::size_t>(i)].frame == frame)
            return steps[static_cast<std::size_t>(i)].press;
    return Press::None;
}

Plan Plan::shifted() const {
    Plan out;
    for (int i = 0; i < count; ++i) {
        const Step& s = steps[static_cast<std::size_t>(i)];
        if (s.frame > 0) out.then(s.frame - 1, s.press);
    }
    return out;
}

void Lookahead::build(const HazardTracker& world) {
    lastEvent_ = -1;
    anyBouncers_ = !world.bouncers().empty();
    for (auto& frame : dangers_) frame.clear();
    for (auto& frame : supports_) frame.clear();
    for (auto& frame : touching_) frame.clear();
    for (auto& frame : bouncers_) frame.clear();
    // Farther than the comfort distance in x, a danger changes neither a hit nor a cost.
    for (const Foreseen& h : world.hazards())
        for (int k = std::max(h.from, 0); k < std::min(h.until, kHorizon); ++k) {
            const vk::Vec2 c = h.centres[static_cast<std::size_t>(k)];
            if (std::abs(c.x - kRunnerX) - (h.half.x + kRunnerHalfW) >= kComfort) continue;
            dangers_[static_cast<std::size_t>(k)].push_back({c, h.half});
            lastEvent_ = std::max(lastEvent_, k);
        }
    // The physics step of frame k comes before that frame's scroll: it meets supports and bouncers
    // where k scroll steps have left them.
    for (const Support& s : world.supports()) {
        const bool still = s.vx == 0.0f;  // the ground: the same on every frame
        const float nearBy = s.halfW + kRunnerHalfW;
        const float under = s.halfW + kRunnerHalfW - kSideSlack;
        float dx = std::abs(s.x - kRunnerX);
        for (int k = 0; k < kHorizon; ++k) {
            if (!still)
                dx = std::abs(s.x + s.vx * static_cast<float>(k) - kRunnerX);
            else if (dx >= nearBy)
                break;
            if (dx >= nearBy) continue;
            supports_[static_cast<std::size_t>(k)].push_back(s);
            if (dx < under) touching_[static_cast<std::size_t>(k)].push_back(s);
            if (!still) lastEvent_ = std::max(lastEvent_, k);  // a platform, not the ground
        }
    }
    for (const Bouncer& b : world.bouncers())
        for (int k = 0; k < kHorizon; ++k)
            if (std::abs(b.x + b.vx * static_cast<float>(k) - kRunnerX) - kRunnerHalfW < b.r)
                bouncers_[static_cast<std::size_t>(k)].push_back(b);
}

namespace {

// How close the runner's box comes to the dangers of frame k, stopping at the first that catches it.
float closestCall(const RunnerModel& runner, const Lookahead& ahead, int k, bool& caught) {
    const float cy = (runner.top() + runner.bottom()) * 0.5f;
    const float hh = (runner.top() - runner.bottom()) * 0.5f;
    float closest = kComfort;
    caught = false;
    for (const Lookahead::Danger& d : ahead.dangers(k)) {
        const float gap = std::max(std::abs(d.centre.x - kRunnerX) - (d.half.x + kRunnerHalfW),
                                   std::abs(d.centre.y - cy) - (d.half.y + hh));
        closest = std::min(closest, gap);
        if (gap < kMargin) {
            caught = true;
            break;
        }
    }
    return closest;
}

int footingOf(const RunnerModel& runner) {
    return runner.onSupport ? 100 + static_cast<int>(std::lround(runner.bottom())) : 0;
}

}  // namespace

// Plays the plan from frame `from` to `to` on the runner as it stands then. With `record`, keeps
// the runner and the closest call so far as each frame begins. With `waiting`, a runner that
// comes to be as the waiting one ends as it does. Once it comes so close to a danger that it
// would cost `beat` or more even if nothing caught it, it is given up (hitAt kOutdone).
PlanOutcome rollOut(RunnerModel& runner, const Plan& plan, const Lookahead& ahead, int from, int to,
                    Trail* record = nullptr, const WaitingTrail* waiting = nullptr, float beat = kNoBound) {
    PlanOutcome out;
    out.clearance = kComfort;
    const int lastPress = plan.count > 0 ? plan.steps[static_cast<std::size_t>(plan.count - 1)].frame : -1;
    // (A recorded trail is kept whole: longer sequences go on from any frame of it.)
    const int waitingFrom = waiting ? waiting->from : 0;
    const int waitingTo = waiting && !record ? waitingFrom + static_cast<int>(waiting->frames.size()) : 0;
    int nextPress = 0;  // the plan's presses are in order
    while (nextPress < plan.count && plan.steps[static_cast<std::size_t>(nextPress)].frame < from)
        ++nextPress;
    for (int k = from; k < to; ++k) {
        if (record) record->emplace_back(runner, out.clearance);
        // Nothing left to meet and nothing left to press: the rest is a run on the ground.
        if (k > ahead.lastEvent() && k > lastPress) break;
        if (out.readyAt < 0 && k > lastPress && runner.onSupport && runner.jumps == 2) out.readyAt = k;
        if (k > lastPress && k >= waitingFrom && k < waitingTo) {
            const WaitingTrail::Frame& w = waiting->frames[static_cast<std::size_t>(k - waitingFrom)];
            if (runner.sameAs(w.runner)) {
                out.hitAt = w.hitAt;
                out.footing = w.footing;
                out.standsAt = w.standsAt;
                out.clearance = std::min(out.clearance, w.closest);
                return out;
            }
        }
        const bool clean = runner.step(ahead.touching(k), k);
        if (ahead.anyBouncers()) runner.bounce(ahead.bouncers(k), k);
        if (!clean) {
            out.hitAt = k;
            out.clearance = std::min(out.clearance, 0.0f);
            return out;
        }
        bool caught = false;
        out.clearance = std::min(out.clearance, closestCall(runner, ahead, k, caught));
        if (caught) {
            out.footing = footingOf(runner);
            out.hitAt = k;
            return out;
        }
        if (beat < kNoBound && out.clearance < kComfort && cost(plan, out) >= beat) {
            out.hitAt = kOutdone;
            return out;
        }
        if (nextPress < plan.count && plan.steps[static_cast<std::size_t>(nextPress)].frame == k) {
            const bool wasDropping = runner.state == RunnerModel::State::GoBacking;
            runner.press(plan.steps[static_cast<std::size_t>(nextPress)].press);
            if (!wasDropping && runner.state == RunnerModel::State::GoBacking) out.dropsThrough = true;
            while (nextPress < plan.count && plan.steps[static_cast<std::size_t>(nextPress)].frame == k)
                ++nextPress;
        }
    }
    if (runner.onSupport) out.standsAt = runner.bottom();
    return out;
}

// Played as rollOut plays a runner that only waits, but on through every catch, with what each
// frame on would give (a catch or a crush on frame k ends every sequence there on frame k).
void WaitingTrail::play(RunnerModel runner, const Lookahead& ahead, int start) {
    from = start;
    frames.clear();
    int played = 0;
    for (int k = start; k < kHorizon; ++k) {
        Frame f;
        f.runner = runner;
        f.hitAt = kHorizon;
        f.closest = kComfort;
        frames.push_back(f);
        if (k > ahead.lastEvent()) break;
        ++played;
        const bool clean = runner.step(ahead.touching(k), k);
        if (ahead.anyBouncers()) runner.bounce(ahead.bouncers(k), k);
        Frame& now = frames.back();
        bool caught = !clean;
        now.closest = clean ? closestCall(runner, ahead, k, caught) : 0.0f;
        if (caught) {
            now.hitAt = k;
            now.footing = clean ? footingOf(runner) : 0;
        }
    }
    const float standsAt = runner.onSupport ? runner.bottom() : -1e9f;
    // From the end back: each frame's catch is its own or the next one's.
    for (int i = static_cast<int>(frames.size()); i-- > 0;) {
        Frame& f = frames[static_cast<std::size_t>(i)];
        const bool caughtHere = i < played && f.hitAt < kHorizon;
        if (caughtHere) {
            f.standsAt = -1e9f;
            continue;
        }
        if (i + 1 < static_cast<int>(frames.size()) && i < played) {
            const Frame& next = frames[static_cast<std::size_t>(i + 1)];
            f.hitAt = next.hitAt;
            f.footing = next.footing;
            f.closest = std::min(f.closest, next.closest);
            f.standsAt = next.standsAt;
        } else {
            f.standsAt = standsAt;
        }
    }
}

PlanOutcome tryPlan(RunnerModel runner, const Plan& plan, const Lookahead& ahead,
                    const WaitingTrail* waiting) {
    return rollOut(runner, plan, ahead, 0, kHorizon, nullptr, waiting);
}

bool RunnerPlanner::calm() const {
    return held_ && plan_.count == 0 && comfortable(promised_);
}

// The runner stands still on what it stood on, waiting as planned, and the world brought nothing
// new: what the held sequence promised still holds, a frame on.
bool RunnerPlanner::standsAsForeseen(const RunnerModel& runner, const HazardTracker& world) const {
    constexpr int kLookAgainEvery = 8;  // frames: even so, the way is gone over now and then
    const RunnerModel& was = lastRunner_;
    return held_ && world.news() == news_ && promised_.safe() && sinceLook_ < kLookAgainEvery &&
           world.supports().size() == supportsSeen_ && world.bouncers().size() == bouncersSeen_ &&
           plan_.shifted().at(0) == Press::None && runner.onSupport && was.onSupport && runner.vy == 0.0f &&
           runner.y == was.y && runner.state == was.state && runner.jumps == was.jumps &&
           runner.gravityScale == was.gravityScale &&
           runner.slideFrames == std::max(0, was.slideFrames - 1) &&
           runner.goBackFrames == std::max(0, was.goBackFrames - 1);
}

Press RunnerPlanner::next(const RunnerModel& runner, const HazardTracker& world) {
    const bool coast = standsAsForeseen(runner, world);
    lastRunner_ = runner;
    supportsSeen_ = world.supports().size();
    bouncersSeen_ = world.bouncers().size();
    if (coast) {
        ++sinceLook_;
        plan_ = plan_.shifted();
        return plan_.at(0);
    }
    sinceLook_ = 0;
    ahead_.build(world);
    if (world.news() != news_) {
        news_ = world.news();
        held_ = false;  // something new is coming: think again
    }
    if (held_) {
        const Plan rest = plan_.shifted();
        const PlanOutcome o = tryPlan(runner, rest, ahead_);
        // Still as good as it promised (near enough): keep to it.
        const bool asPromised = o.safe() && o.clearance >= std::min(promised_.clearance, kComfort) - kSlack;
        // No way through was found, and the trouble comes no sooner than foreseen: look again
        // now and then rather than every frame.
        const bool stillFar = !promised_.safe() && o.hitAt >= promised_.hitAt - 1 &&
                              ++sinceSearch_ < (o.hitAt > kCloseTrouble ? kSearchEvery : kSearchEveryClose);
        if (asPromised || stillFar) {
            plan_ = rest;
            if (stillFar) promised_.hitAt = o.hitAt;
            return plan_.at(0);
        }
    }
    return search(runner);
}

namespace {

// A sequence caught by some danger, as a first part that a second sequence may follow.
struct Lead {
    const Plan* plan;
    int hitAt;
    float cost;
    int footing;
    int readyAt;
};

// Better than the best so far: lasts longer, or as long for less.
bool improves(const PlanOutcome& o, float c, const PlanOutcome& best, float bestCost) {
    return o.hitAt > best.hitAt || (o.hitAt == best.hitAt && c < bestCost);
}

// The caught candidates of the last search, longest lasting first.
std::vector<Lead> caughtByLength(const std::vector<PlanOutcome>& outcomes) {
    std::vector<Lead> leads;
    for (std::size_t i = 0; i < candidatePlans().size(); ++i) {
        const Plan& p = candidatePlans()[i];
        if (outcomes[i].hitAt < 0) continue;
        leads.push_back(
            {&p, outcomes[i].hitAt, cost(p, outcomes[i]), outcomes[i].footing, outcomes[i].readyAt});
    }
    std::sort(leads.begin(), leads.end(), [](const Lead& a, const Lead& b) {
        return a.hitAt > b.hitAt || (a.hitAt == b.hitAt && a.cost < b.cost);
    });
    return leads;
}

// The best few, and the best of each other footing they are caught on and each other time they
// have both jumps back by (the way up onto a platform, or down to the ground in time, is caught
// no later than staying put, but leads somewhere else).
std::vector<Lead> chooseLeads(const std::vector<Lead>& leads) {
    constexpr std::size_t kLeads = 12;
    constexpr int kReadyBucket = 8;
    const auto kindOf = [](const Lead& l) {
        return std::pair<int, int>{l.footing, l.readyAt < 0 ? -1 : l.readyAt / kReadyBucket};
    };
    std::vector<Lead> chosen(
        leads.begin(), leads.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, leads.size())));
    std::vector<int> footings;
    std::vector<std::pair<int, int>> kinds;
    for (const Lead& l : chosen) {
        footings.push_back(l.footing);
        kinds.push_back(kindOf(l));
    }
    for (const Lead& l : leads)
        if (chosen.size() < kLeads &&
            std::find(footings.begin(), footings.end(), l.footing) == footings.end()) {
            chosen.push_back(l);
            footings.push_back(l.footing);
            kinds.push_back(kindOf(l));
        }
    for (const Lead& l : leads) {
        const std::pair<int, int> kind = kindOf(l);
        if (chosen.size() < kLeads && std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
            chosen.push_back(l);
            kinds.push_back(kind);
        }
    }
    return chosen;
}

}  // namespace

// No one sequence gets through: the ones that last longest are tried again with a second sequence
// after their last press, for dangers that come one after another.
void RunnerPlanner::continueBest(const RunnerModel& runner, Plan& best, PlanOutcome& bestOutcome,
                                 float& bestCost) {
    for (const Lead& l : chooseLeads(caughtByLength(outcomes_)))
        continueLead(runner, *l.plan, l.hitAt, best, bestOutcome, bestCost);
}

// The lead sequence, then each short sequence after its last press.
void RunnerPlanner::continueLead(const RunnerModel& runner, const Plan& lead, int leadHitAt, Plan& best,
                                 PlanOutcome& bestOutcome, float& bestCost) {
    constexpr int kTailPresses = 2;
    const int start = lead.steps[static_cast<std::size_t>(lead.count - 1)].frame + 1;
    if (start >= leadHitAt) return;
    RunnerModel at = runner;
    const PlanOutcome first = rollOut(at, lead, ahead_, 0, start);
    if (!first.safe() && first.hitAt < start) return;
    // The lead, then waiting: each tail goes on from where that leaves the runner.
    Trail& after = leadTrail_;
    after.clear();
    RunnerModel waiter = at;
    const PlanOutcome waited = rollOut(waiter, Plan{}, ahead_, start, kHorizon, &after);
    leadWaiting_.play(at, ahead_, start);
    for (const Plan& tail : candidatePlans()) {
        if (tail.count > kTailPresses) break;  // sorted by presses
        if (bestOutcome.safe() && static_cast<float>(lead.count + tail.count) - kMostWaitBonus >= bestCost)
            break;
        const int tailStart = start + tail.steps[0].frame;
        if (tailStart >= waited.hitAt || static_cast<std::size_t>(tail.steps[0].frame) >= after.size())
            continue;
        Plan joined = lead;
        for (int i = 0; i < tail.count; ++i) {
            const Plan::Step& st = tail.steps[static_cast<std::size_t>(i)];
            joined.then(start + st.frame, st.press);
        }
        const auto& from = after[static_cast<std::size_t>(tail.steps[0].frame)];
        RunnerModel r = from.first;
        const float beat = bestOutcome.safe() ? bestCost : kNoBound;
        if (leastCost(joined) >= beat) continue;
        PlanOutcome o = rollOut(r, joined, ahead_, tailStart, kHorizon, nullptr, &leadWaiting_, beat);
        o.clearance = std::min({o.clearance, first.clearance, from.second});
        o.dropsThrough = o.dropsThrough || first.dropsThrough;
        const float c = cost(joined, o);
        if (improves(o, c, bestOutcome, bestCost)) {
            best = joined;
            bestOutcome = o;
            bestCost = c;
        }
    }
}

// Up on a platform the runner is out of reach of what comes along the ground and what leaps out of
// it: when a raised platform comes in, the first way up onto it (the fewest presses, then the
// soonest) that is safe, or comfortable.
bool RunnerPlanner::findClimb(bool comfortably, Plan& found, PlanOutcome& outcome) const {
    if (climbAbove_ >= kNoClimb) return false;
    for (const Plan& plan : candidatePlans()) {
        if (plan.count > 2) break;  // sorted by presses
        const int first = plan.steps[0].frame;
        // A way up is a jump that starts before the platform's edge is over the runner.
        if (plan.steps[0].press != Press::Up || first > edgeAt_) continue;
        if (first >= idle_.hitAt || static_cast<std::size_t>(first) >= waiting_.size()) continue;
        RunnerModel r = waiting_[static_cast<std::size_t>(first)].first;
        PlanOutcome o = rollOut(r, plan, ahead_, first, kHorizon, nullptr, &waitingTrail_);
        o.clearance = std::min(o.clearance, waiting_[static_cast<std::size_t>(first)].second);
        if (!o.safe() || (comfortably && !comfortable(o)) || o.standsAt <= climbAbove_) continue;
        found = plan;
        outcome = o;
        return true;
    }
    return false;
}

Press RunnerPlanner::search(const RunnerModel& runner) {
    sinceSearch_ = 0;
    held_ = false;
    for (Opening& t : openings_) t.from = -1;
    const PlanOutcome idle = foreseeWaiting(runner);
    noteRaisedPlatform(runner, idle);
    if (comfortable(idle)) return holdCalm(runner, idle);

    Plan best{};
    PlanOutcome bestOutcome = idle;
    float bestCost = cost(best, idle);
    outcomes_.resize(candidatePlans().size());
    for (std::size_t i = 0; i < candidatePlans().size(); ++i) {
        const Plan& plan = candidatePlans()[i];
        const float beat = bestOutcome.safe() ? bestCost : kNoBound;
        if (leastCost(plan) >= beat) {
            outcomes_[i].hitAt = -1;  // not tried: it cannot do better
            continue;
        }
        if (!rollCandidate(i, idle, beat)) continue;
        const PlanOutcome& o = outcomes_[i];
        const float c = cost(plan, o);
        if (improves(o, c, bestOutcome, bestCost)) {
            best = plan;
            bestOutcome = o;
            bestCost = c;
        }
    }
    // A safe way up is worth more than a press or two.
    Plan up;
    PlanOutcome upOutcome;
    if (findClimb(false, up, upOutcome)) {
        const float c = cost(up, upOutcome) - kClimbBonus;
        if (!bestOutcome.safe() || c < bestCost) {
            best = up;
            bestOutcome = upOutcome;
            bestCost = c;
        }
    }
    // No one sequence gets through, even with the trouble close at hand, or the only way found
    // drops off a platform: look for two in a row (one that stays up).
    if (!bestOutcome.safe() || bestOutcome.dropsThrough) continueBest(runner, best, bestOutcome, bestCost);
    plan_ = best;
    promised_ = bestOutcome;
    held_ = true;
    return plan_.at(0);
}

// The runner left to wait, frame by frame: what every candidate starts from.
PlanOutcome RunnerPlanner::foreseeWaiting(const RunnerModel& runner) {
    waiting_.clear();
    RunnerModel waiter = runner;
    const PlanOutcome idle = rollOut(waiter, Plan{}, ahead_, 0, kHorizon, &waiting_);
    waitingTrail_.play(runner, ahead_, 0);
    idle_ = idle;
    return idle;
}

// A raised platform coming in soon while the runner is down on the ground (or will be, if it
// waits), with both jumps to get up there.
void RunnerPlanner::noteRaisedPlatform(const RunnerModel& runner, const PlanOutcome& idle) {
    climbAbove_ = kNoClimb;
    const float feet = idle.standsAt > -1e8f ? idle.standsAt : runner.bottom();
    float groundTop = -1e9f;
    for (const Support& s : ahead_.supports(0))
        if (s.vx == 0.0f) groundTop = std::max(groundTop, s.top);
    if (feet < groundTop + kLevel && runner.onSupport && runner.jumps == 2)
        for (int k = 0; k < kClimbWithin && climbAbove_ >= kNoClimb; ++k)
            for (const Support& s : ahead_.supports(k))
                if (s.vx != 0.0f && s.top > feet + kLevel) {
                    climbAbove_ = feet + kLevel;
                    edgeAt_ = k;
                }
}

// Waiting is comfortable: wait, unless there is a way up, or a chore worth doing meanwhile.
Press RunnerPlanner::holdCalm(const RunnerModel& runner, const PlanOutcome& idle) {
    plan_ = Plan{};
    promised_ = idle;
    // Nothing near: come down quickly where that is safe, so the two jumps are there again
    // for what comes next; and leave a spent slide by a hop, so the next one can be had.
    const bool spent =
        !runner.onSupport && runner.jumps <= 1 && runner.gravityScale < 15.0f && runner.goBackFrames == 0;
    const bool slid = runner.onSupport && runner.state == RunnerModel::State::Sliding &&
                      runner.slideFrames == 0 && runner.jumps == 2;
    if (Plan up; findClimb(true, up, promised_)) {
        plan_ = up;
        held_ = true;
        return plan_.at(0);
    }
    Plan chore;
    if (spent) chore.then(0, Press::Down);
    if (slid) chore.then(0, Press::Up).then(1, Press::Down);
    if (chore.count > 0) {
        const PlanOutcome o = tryPlan(runner, chore, ahead_, &waitingTrail_);
        // Not at the cost of the level the runner is about to stand on.
        if (comfortable(o) && o.standsAt > idle.standsAt - 0.5f) {
            plan_ = chore;
            promised_ = o;
        }
    }
    held_ = true;
    return plan_.at(0);
}

// Plays candidate i on from where waiting or its first press leaves the runner, into outcomes_[i].
// False when it needed no playing: it ends as waiting or its one-press opening does.
bool RunnerPlanner::rollCandidate(std::size_t i, const PlanOutcome& idle, float beat) {
    const Plan& plan = candidatePlans()[i];
    // Caught before its first press: it is only waiting, and waiting was tried.
    const int first = plan.steps[0].frame;
    if (first >= idle.hitAt || static_cast<std::size_t>(first) >= waiting_.size()) {
        outcomes_[i].hitAt = -1;
        return false;
    }
    PlanOutcome o;
    Opening& opening = openings_[openingIndex(plan.steps[0])];
    if (plan.count == 1) {
        // Kept frame by frame: longer plans that start the same way go on from it.
        opening.frames.clear();
        RunnerModel r = waiting_[static_cast<std::size_t>(first)].first;
        o = opening.outcome = rollOut(r, plan, ahead_, first, kHorizon, &opening.frames);
        opening.from = first;
    } else {
        const int second = plan.steps[1].frame;
        const int at = second - opening.from;
        // Caught before its second press, or past everything by then: it ends as the
        // one-press plan does, tried already (and still worth going on from).
        if (opening.from != first || second >= opening.outcome.hitAt ||
            static_cast<std::size_t>(at) >= opening.frames.size()) {
            outcomes_[i] = opening.outcome;
            outcomes_[i].readyAt = -1;
            if (opening.from != first) outcomes_[i].hitAt = -1;
            return false;
        }
        RunnerModel r = opening.frames[static_cast<std::size_t>(at)].first;
        o = rollOut(r, plan, ahead_, second, kHorizon, nullptr, &waitingTrail_, beat);
        o.clearance = std::min(o.clearance, opening.frames[static_cast<std::size_t>(at)].second);
        o.dropsThrough = o.dropsThrough || opening.outcome.dropsThrough;
    }
    o.clearance = std::min(o.clearance, waiting_[static_cast<std::size_t>(first)].second);
    outcomes_[i] = o;
    return true;
}

}  // namespace varkun::bot
