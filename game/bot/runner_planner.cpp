#include "game/bot/runner_planner.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varkun::bot {

namespace {

constexpr float kMargin = 0.15f;  // foresight is not exact: keep this far from every danger
constexpr float kComfort = 0.6f;  // closer than this costs, so the bot prefers wide berths

// Every sequence worth trying, from now or after a wait.
const std::vector<Plan>& candidatePlans() {
    static const std::vector<Plan> plans = [] {
        std::vector<Plan> out;
        const int delays[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 18, 22, 26, 30, 35, 40};
        for (int d : delays) {
            out.push_back(Plan{}.then(d, Press::Up));
            for (int g : {4, 7, 10, 14, 18, 22, 27, 32})
                out.push_back(Plan{}.then(d, Press::Up).then(d + g, Press::Up));
            for (int g : {6, 10, 15, 20, 26})
                out.push_back(Plan{}.then(d, Press::Up).then(d + g, Press::Down));
            for (int g1 : {7, 14, 22})
                for (int g2 : {8, 16})
                    out.push_back(
                        Plan{}.then(d, Press::Up).then(d + g1, Press::Up).then(d + g1 + g2, Press::Down));
            out.push_back(Plan{}.then(d, Press::Down));
            for (int g : {6, 12, 20}) out.push_back(Plan{}.then(d, Press::Down).then(d + g, Press::Up));
            out.push_back(Plan{}.then(d, Press::Down).then(d + 6, Press::Down));
        }
        return out;
    }();
    return plans;
}

float cost(const Plan& plan, const PlanOutcome& o) {
    float c = static_cast<float>(plan.count);
    if (o.clearance < kComfort) c += (kComfort - o.clearance) * 3.0f;
    // Of two safe ways, the one that can wait keeps the runner's options open.
    if (plan.count > 0) c -= 0.004f * static_cast<float>(std::min(plan.steps[0].frame, 20));
    return c;
}

}  // namespace

Press Plan::at(int frame) const {
    for (int i = 0; i < count; ++i)
        if (steps[static_cast<std::size_t>(i)].frame == frame)
            return steps[static_cast<std::size_t>(i)].press;
    return Press::None;
}

PlanOutcome tryPlan(RunnerModel runner, const Plan& plan, const HazardTracker& world) {
    PlanOutcome out;
    const auto& hazards = world.hazards();
    for (int k = 0; k < HazardTracker::kHorizon; ++k) {
        runner.step(world.supports(), k + 1);
        const float cy = (runner.top() + runner.bottom()) * 0.5f;
        const float hh = (runner.top() - runner.bottom()) * 0.5f;
        for (const Foreseen& h : hazards) {
            if (k < h.from) continue;
            const vk::Vec2 c = h.centres[static_cast<std::size_t>(k)];
            const float gap = std::max(std::abs(c.x - kRunnerX) - (h.half.x + kRunnerHalfW),
                                       std::abs(c.y - cy) - (h.half.y + hh));
            out.clearance = std::min(out.clearance, gap);
            if (gap < kMargin) {
                out.hitAt = k;
                return out;
            }
        }
        runner.press(plan.at(k));
    }
    return out;
}

Press choosePress(const RunnerModel& runner, const HazardTracker& world) {
    const PlanOutcome idle = tryPlan(runner, Plan{}, world);
    if (idle.hitAt == HazardTracker::kHorizon && idle.clearance >= kComfort) {
        // Nothing near: come down quickly where that is safe, so the two jumps are there again
        // for what comes next.
        const bool spent =
            !runner.onSupport && runner.jumps <= 1 && runner.gravityScale < 15.0f && runner.goBackFrames == 0;
        if (spent) {
            const PlanOutcome down = tryPlan(runner, Plan{}.then(0, Press::Down), world);
            if (down.hitAt == HazardTracker::kHorizon && down.clearance >= kComfort) return Press::Down;
        }
        return Press::None;
    }

    Plan best{};
    PlanOutcome bestOutcome = idle;
    float bestCost = cost(best, idle);
    for (const Plan& plan : candidatePlans()) {
        const PlanOutcome o = tryPlan(runner, plan, world);
        const float c = cost(plan, o);
        if (o.hitAt > bestOutcome.hitAt || (o.hitAt == bestOutcome.hitAt && c < bestCost)) {
            best = plan;
            bestOutcome = o;
            bestCost = c;
        }
    }
    return best.at(0);
}

}  // namespace varkun::bot
