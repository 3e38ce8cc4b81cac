#include "tools/solver/search.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>

namespace solver {

std::string describe(Press key) {
    return key == Press::Up ? "up" : "down";
}

namespace {

Plan with(Plan plan, Step s) {
    plan.push_back(s);
    std::sort(plan.begin(), plan.end());
    return plan;
}

Outcome lostNow(Run& run) {
    const vk::Object* v = run.game().find("varkun");
    return {run.frame(), run.culprit(), v ? v->position().y : 0.0f};
}

// Runs on to the horizon or the loss.
Outcome finish(Run& run, const Plan& plan, std::int64_t horizon) {
    while (run.frame() < horizon) {
        run.step(plan);
        if (run.lost()) return lostNow(run);
    }
    return {};
}

// Two presses of one key on neighbouring frames would read as one held key.
bool fits(const Plan& plan, Step s) {
    if (s.frame <= kStartFrame + 1) return false;
    for (const Step& o : plan)
        if (o.key == s.key && std::llabs(o.frame - s.frame) < 2) return false;
    return true;
}

struct Child {
    pid_t pid;
    int fd;
    std::size_t index;
};

Outcome collect(const Child& c) {
    Outcome o;
    char buffer[128] = {};
    std::size_t got = 0;
    while (got < sizeof buffer - 1) {
        const ssize_t n = read(c.fd, buffer + got, sizeof buffer - 1 - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    long long frame = -1;
    char who[64] = {};
    float y = 0;
    if (std::sscanf(buffer, "%lld %63s %f", &frame, who, &y) >= 1) {
        o.lostFrame = frame;
        o.y = y;
        o.culprit = std::strcmp(who, "-") == 0 ? "" : who;
    } else {
        o.lostFrame = 1;  // the copy broke: count it as lost at once
        o.culprit = "?";
    }
    return o;
}

}  // namespace

Solver::Solver(World& world, Setup setup, Limits limits)
    : world_(world), setup_(setup), limits_(limits), measureRoom_(limits.minRoom) {
    if (!setup.after) {
        // Alone: followed by collectibles only (pattern 50) for as long as its last fighters can
        // still come, Dravia's low fans the latest, some 350 frames after its end.
        setup_.after = setup.pattern;
        setup_.pattern = kQuietPattern;
    }
    // After another: that one whole, then the first 400 frames of this one.
    horizon_ = gameFrame(world.patternEnd(setup_.after)) + 400;
}

Outcome Solver::simulate(const Plan& plan) {
    ++sims_;
    Run run(world_, setup_);
    return finish(run, plan, horizon_);
}

std::vector<Outcome> Solver::sweep(const Plan& base, Press key, std::int64_t from, std::int64_t to) {
    return sweep(base, from, to, [key](std::int64_t t) { return Plan{{t, key}}; });
}

std::vector<Outcome> Solver::sweep(const Plan& base, std::int64_t from, std::int64_t to,
                                   const std::function<Plan(std::int64_t)>& extra) {
    std::vector<Outcome> out(static_cast<std::size_t>(std::max<std::int64_t>(0, to - from + 1)));
    if (out.empty()) return out;
    Run run(world_, setup_);
    std::deque<Child> children;
    std::fflush(nullptr);
    for (std::int64_t t = from; t <= to; ++t) {
        // The run stands on the frame before t; a copy of it takes the presses from t on.
        while (run.frame() < t - 1) run.step(base);
        const std::size_t index = static_cast<std::size_t>(t - from);
        Plan plan = base;
        bool ok = true;
        for (const Step& s : extra(t)) {
            ok = ok && fits(plan, s);
            plan = with(plan, s);
        }
        if (!ok) {
            out[index] = {1, "?"};
            continue;
        }
        if (run.lost()) {  // lost before the press could matter
            out[index] = lostNow(run);
            continue;
        }
        ++sims_;
        int fds[2];
        if (pipe(fds) != 0) {
            Run fresh(world_, setup_);
            out[index] = finish(fresh, plan, horizon_);
            continue;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const Outcome o = finish(run, plan, horizon_);
            char line[128];
            const int n =
                std::snprintf(line, sizeof line, "%lld %s %f\n", static_cast<long long>(o.lostFrame),
                              o.culprit.empty() ? "-" : o.culprit.c_str(), o.y);
            if (write(fds[1], line, static_cast<std::size_t>(n)) < 0) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        children.push_back({pid, fds[0], index});
        while (children.size() >= static_cast<std::size_t>(std::max(1, limits_.jobs))) {
            out[children.front().index] = collect(children.front());
            children.pop_front();
        }
    }
    while (!children.empty()) {
        out[children.front().index] = collect(children.front());
        children.pop_front();
    }
    return out;
}

bool Solver::extend(Plan& plan, const Outcome& now, int depth) {
    if (now.survived()) return true;
    if (now.lostFrame > best_.lostFrame) best_ = now;
    if (depth >= limits_.maxPresses || sims_ >= limits_.budget) return false;
    std::vector<Candidate> candidates = singlePresses(plan, now.lostFrame);
    dropNarrow(candidates);
    if (candidates.empty()) candidates = pairPresses(plan, now);
    // Surviving or getting furthest first; then the widest room.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        const bool xs = x.outcome.survived(), ys = y.outcome.survived();
        if (xs != ys) return xs;
        if (xs && x.run != y.run) return x.run > y.run;
        const std::int64_t xw = std::min<std::int64_t>(x.run, 12), yw = std::min<std::int64_t>(y.run, 12);
        if (xw != yw) return xw > yw;
        return x.outcome.score() > y.outcome.score();
    });
    if (candidates.size() > static_cast<std::size_t>(limits_.branches))
        candidates.resize(static_cast<std::size_t>(limits_.branches));
    for (const Candidate& c : candidates) {
        Plan next = with(plan, c.step);
        if (extend(next, c.outcome, depth + 1)) {
            plan = std::move(next);
            return true;
        }
        if (sims_ >= limits_.budget) return false;
    }
    return false;
}

std::vector<Solver::Candidate> Solver::singlePresses(const Plan& plan, std::int64_t death) {
    const std::int64_t d = death;
    std::int64_t lo = std::max<std::int64_t>(kStartFrame + 2, d - limits_.window);
    // A new press goes after the presses already made: earlier ones were chosen for earlier dangers.
    if (!plan.empty()) lo = std::max(lo, plan.back().frame + 1);
    std::vector<Candidate> candidates;
    for (Press key : {Press::Up, Press::Down}) {
        const auto results = sweep(plan, key, lo, d - 1);
        // Runs of neighbouring frames that get past this death; the middle of each is the robust choice.
        std::size_t i = 0;
        while (i < results.size()) {
            if (results[i].score() <= d) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < results.size() && results[j + 1].score() > d) ++j;
            // Within the run, the part that gets furthest; its middle.
            std::int64_t top = 0;
            for (std::size_t k = i; k <= j; ++k) top = std::max(top, results[k].score());
            std::size_t a = i;
            while (results[a].score() != top) ++a;
            std::size_t b = a;
            while (b + 1 <= j && results[b + 1].score() == top) ++b;
            const std::size_t mid = (a + b) / 2;
            candidates.push_back({{lo + static_cast<std::int64_t>(mid), key},
                                  results[mid],
                                  static_cast<std::int64_t>(b - a + 1)});
            i = j + 1;
        }
    }
    return candidates;
}

// A press with too little room around it is no use to a person: keep the wide ones.
void Solver::dropNarrow(std::vector<Candidate>& candidates) const {
    const auto narrow = [&](const Candidate& c) { return c.run < limits_.minRoom; };
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), narrow), candidates.end());
}

// No single press gets past this death: two in a row (a double jump, a slide then a jump, ...).
// Reaching further back, a pair may also be worth it when it dies as late but elsewhere (on a
// platform instead of under it): the next press starts from there.
std::vector<Solver::Candidate> Solver::pairPresses(const Plan& plan, const Outcome& now) {
    const std::int64_t d = now.lostFrame;
    const std::int64_t afterPlan = plan.empty() ? kStartFrame + 2 : plan.back().frame + 1;
    const std::int64_t wideLo = std::max<std::int64_t>(afterPlan, d - 2 * limits_.window);
    std::vector<Candidate> candidates;
    addPairs(plan, now, wideLo,
             {{Press::Up, Press::Up},
              {Press::Up, Press::Down},
              {Press::Down, Press::Up},
              {Press::Down, Press::Down}},
             {4, 40, 3}, candidates);
    // Still nothing: a double jump long before, onto something that passes overhead later.
    if (candidates.empty()) {
        const std::int64_t farLo = std::max<std::int64_t>(afterPlan, d - 6 * limits_.window);
        if (farLo < wideLo) addPairs(plan, now, farLo, {{Press::Up, Press::Up}}, {20, 40, 5}, candidates);
    }
    dropNarrow(candidates);
    // The pair's first press alone dies earlier: followed through, it is the way on.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.run > y.run; });
    std::vector<Candidate> unique;
    for (const auto& c : candidates) {
        bool seen = false;
        for (const auto& u : unique) seen = seen || u.step == c.step;
        if (!seen) unique.push_back(c);
    }
    candidates = std::move(unique);
    if (candidates.size() > static_cast<std::size_t>(limits_.branches))
        candidates.resize(static_cast<std::size_t>(limits_.branches));
    for (auto& c : candidates) c.outcome = simulate(with(plan, c.step));
    return candidates;
}

// Pairs starting on each frame from `from` to the death; each run of frames that does better is a
// candidate by its middle.
void Solver::addPairs(const Plan& plan, const Outcome& now, std::int64_t from,
                      std::initializer_list<std::pair<Press, Press>> keys, Gaps gaps,
                      std::vector<Candidate>& candidates) {
    const std::int64_t d = now.lostFrame;
    const auto better = [&](const Outcome& o) {
        return o.score() > d || (o.score() == d && std::fabs(o.y - now.y) > 1.0f);
    };
    for (const auto& [k1, k2] : keys)
        for (int gap = gaps.from; gap <= gaps.to; gap += gaps.step) {
            const auto results = sweep(plan, from, d - 1, [=, k1 = k1, k2 = k2](std::int64_t t) {
                return Plan{{t, k1}, {t + gap, k2}};
            });
            std::size_t i = 0;
            while (i < results.size()) {
                if (!better(results[i])) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j + 1 < results.size() && better(results[j + 1])) ++j;
                const std::size_t mid = (i + j) / 2;
                // Kept as its first press; the second is found again after it.
                candidates.push_back({{from + static_cast<std::int64_t>(mid), k1},
                                      results[mid],
                                      static_cast<std::int64_t>(j - i + 1)});
                i = j + 1;
            }
            if (sims_ >= limits_.budget) return;
        }
}

// Moves each press to the middle of the frames where it still works with the others kept.
void Solver::centre(Plan& plan, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        bool moved = false;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            Plan rest = plan;
            const Step s = rest[i];
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            const int cap = limits_.marginCap;
            const auto results = sweep(rest, s.key, s.frame - cap, s.frame + cap);
            const std::size_t self = static_cast<std::size_t>(cap);
            if (!results[self].survived()) continue;
            std::size_t a = self, b = self;
            while (a > 0 && results[a - 1].survived()) --a;
            while (b + 1 < results.size() && results[b + 1].survived()) ++b;
            const std::size_t mid = (a + b) / 2;
            if (mid != self) {
                plan = with(rest, {s.frame - cap + static_cast<std::int64_t>(mid), s.key});
                moved = true;
            }
        }
        if (!moved) break;
    }
}

bool Solver::completes(const Plan& prefix, std::int64_t budget) {
    Plan plan = prefix;
    return complete(plan, budget);
}

bool Solver::complete(Plan& plan, std::int64_t budget) {
    const std::int64_t savedBudget = limits_.budget;
    const Outcome savedBest = best_;
    limits_.budget = sims_ + budget;
    const bool ok = extend(plan, simulate(plan), static_cast<int>(plan.size()));
    limits_.budget = savedBudget;
    best_ = savedBest;
    return ok;
}

namespace {

// The press with the least room either side, and that room.
std::pair<std::size_t, int> tightestOf(const std::vector<PressMargin>& margins) {
    std::pair<std::size_t, int> t{0, 1 << 30};
    for (std::size_t i = 0; i < margins.size(); ++i)
        if (std::min(margins[i].early, margins[i].late) < t.second)
            t = {i, std::min(margins[i].early, margins[i].late)};
    return t;
}

}  // namespace

void Solver::widen(Plan& plan, std::vector<PressMargin>& margins) {
    // Frames between the tight press and the down added after it, or before it.
    constexpr int kAfter[] = {10, 16, 22, 28, 36, 44, 52};
    constexpr int kBefore[] = {8, 14, 20, 28};
    constexpr std::int64_t kBudget = 1500;  // runs to find the presses after the added one
    for (int round = 0; round < 3; ++round) {
        const auto [i, room] = tightestOf(margins);
        if (margins.empty() || room >= limits_.goal) return;
        const Step tight = plan[i];
        const Plan upTo(plan.begin(), plan.begin() + static_cast<std::ptrdiff_t>(i));
        std::vector<Plan> tries;
        for (int d : kAfter) {
            Plan p = with(upTo, tight);
            if (fits(p, {tight.frame + d, Press::Down}))
                tries.push_back(with(p, {tight.frame + d, Press::Down}));
        }
        for (int d : kBefore) {
            const Step down{tight.frame - d, Press::Down};
            if ((upTo.empty() || down.frame > upTo.back().frame + 1) && fits(upTo, down))
                tries.push_back(with(upTo, down));
        }
        Plan best = plan;
        std::vector<PressMargin> bestMargins = margins;
        int bestRoom = room;
        for (Plan p : tries) {
            if (!complete(p, kBudget)) continue;
            centre(p, 2);
            if (!simulate(p).survived()) continue;
            auto m = this->margins(p);
            const int r = tightestOf(m).second;
            if (r > bestRoom) {
                best = p;
                bestMargins = std::move(m);
                bestRoom = r;
            }
            if (bestRoom >= limits_.goal) break;
        }
        if (bestRoom <= room) return;
        plan = std::move(best);
        margins = std::move(bestMargins);
    }
}

std::vector<PressMargin> Solver::margins(const Plan& plan) {
    // Shifts this small are tried again with the later presses found anew when the kept ones fail.
    constexpr int kAdapt = 8;
    const int passRoom = limits_.minRoom;
    limits_.minRoom = measureRoom_;
    std::vector<PressMargin> out;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        Plan rest = plan;
        const Step s = rest[i];
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        const Plan before(plan.begin(), plan.begin() + static_cast<std::ptrdiff_t>(i));
        const int cap = limits_.marginCap;
        const auto results = sweep(rest, s.key, s.frame - cap, s.frame + cap);
        PressMargin m;
        m.step = s;
        auto room = [&](int direction, std::string& culprit) {
            int k = 1;
            for (; k <= cap; ++k) {
                const std::int64_t f = s.frame + direction * k;
                const Outcome& o = results[static_cast<std::size_t>(cap + direction * k)];
                if (o.survived()) continue;
                const bool clear = before.empty() || f > before.back().frame + 1;
                if (k <= kAdapt && clear && f > kStartFrame + 1 && completes(with(before, {f, s.key}), 300))
                    continue;
                culprit = o.culprit;
                break;
            }
            return k - 1;
        };
        m.early = room(-1, m.earlyCulprit);
        m.late = room(+1, m.lateCulprit);
        out.push_back(m);
    }
    limits_.minRoom = passRoom;
    return out;
}

Result Solver::solve() {
    const auto begin = std::chrono::steady_clock::now();
    Result r;
    r.horizon = horizon_;
    // First only presses with room for a person either side; then any that survives.
    const Limits asked = limits_;
    for (int strict : {1, 0}) {
        limits_.minRoom = strict ? asked.minRoom : 1;
        limits_.budget = sims_ + (strict ? asked.budget / 2 : asked.budget);
        Plan plan;
        const Outcome first = simulate(plan);
        if (extend(plan, first, 0)) {
            r.survived = true;
            centre(plan, 3);
            r.margins = margins(plan);
            widen(plan, r.margins);
            r.plan = plan;
            break;
        }
        if (asked.minRoom <= 1) break;
    }
    limits_ = asked;
    if (!r.survived) {
        r.lostFrame = best_.lostFrame;
        r.culprit = best_.culprit;
    }
    r.sims = sims_;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return r;
}

Result Solver::check(const Plan& given, bool measure, bool centred, bool widened) {
    const auto begin = std::chrono::steady_clock::now();
    Result r;
    r.horizon = horizon_;
    Plan plan = given;
    Outcome o = simulate(plan);
    if (o.survived() && centred) {
        centre(plan, 3);
        o = simulate(plan);
    }
    r.survived = o.survived();
    r.plan = plan;
    r.lostFrame = o.lostFrame;
    r.culprit = o.culprit;
    if (r.survived && measure) {
        r.margins = margins(plan);
        if (widened) widen(plan, r.margins);
        r.plan = plan;
    }
    r.sims = sims_;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return r;
}

}  // namespace solver
