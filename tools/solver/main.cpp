// varkun_solve: searches the real headless game for input that survives one pattern (or one
// pattern after another) and reports, for each press, how many frames earlier or later it could
// come. One JSON object on stdout.
//
//   varkun_solve --pattern N [--after A] [--seed S] [--assets DIR]... [--jobs J] [--budget B]
//                [--check "F up, F down, ..." [--centre] [--widen] [--no-margins] [--why]]
// --why: where --check's plan loses, the runner's box and every fighter's box near it on the last
// frames, in world units (the figures that show why a press cannot come earlier or later).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/run/varkun_controller.hpp"
#include "tools/solver/search.hpp"

namespace {

int usage(const std::string& why) {
    std::fprintf(stderr, "varkun_solve: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: varkun_solve --pattern N [--after A] [--seed S] [--assets DIR]... [--jobs J]\n"
                 "                    [--budget RUNS] [--window FRAMES] [--check \"F up, F down, ...\" "
                 "[--centre] [--widen] [--no-margins] [--why]]\n");
    return 2;
}

bool parsePlan(const std::string& text, solver::Plan& plan) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        std::stringstream one(item);
        long long frame = 0;
        std::string key;
        if (!(one >> frame >> key) || (key != "up" && key != "down")) return false;
        plan.push_back({frame, key == "up" ? solver::Press::Up : solver::Press::Down});
    }
    std::sort(plan.begin(), plan.end());
    return true;
}

struct Options {
    solver::Setup setup;
    solver::Limits limits;
    std::vector<std::string> roots;
    std::string check;
    bool checking = false;
    bool lingering = false;
    bool measure = true;     // --no-margins: --check only says whether the plan survives
    bool centred = false;    // --centre: --check first moves each press to the middle of its room
    bool widened = false;    // --widen: --check then tries a fast fall around its tightest press
    bool react = false;      // --react: which slides after the pattern's first warning marker survive
    bool why = false;        // --why: the boxes around the frame a --check plan loses on
    std::int32_t endOf = 0;  // --end N: print pattern N's end frame
};

// False with the argument it could not read in `bad`.
bool readOptions(int argc, char** argv, Options& o, std::string& bad) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) return "";
            return argv[++i];
        };
        auto number = [&](long long lo, long long hi, long long& out) {
            const std::string v = value();
            char* end = nullptr;
            out = std::strtoll(v.c_str(), &end, 10);
            return !v.empty() && *end == '\0' && out >= lo && out <= hi;
        };
        long long n = 0;
        if (a == "--pattern" && number(1, 100, n)) {
            o.setup.pattern = static_cast<std::int32_t>(n);
        } else if (a == "--after" && number(1, 100, n)) {
            o.setup.after = static_cast<std::int32_t>(n);
        } else if (a == "--seed" && number(0, INT64_MAX, n)) {
            o.setup.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--jobs" && number(1, 64, n)) {
            o.limits.jobs = static_cast<int>(n);
        } else if (a == "--budget" && number(1, 10000000, n)) {
            o.limits.budget = n;
        } else if (a == "--window" && number(4, 400, n)) {
            o.limits.window = static_cast<int>(n);
        } else if (a == "--assets") {
            o.roots.push_back(value());
        } else if (a == "--end" && number(1, 100, n)) {
            o.endOf = static_cast<std::int32_t>(n);
        } else if (a == "--why") {
            o.why = true;
        } else if (a == "--react") {
            o.react = true;
        } else if (a == "--lingering") {
            o.lingering = true;
        } else if (a == "--no-margins") {
            o.measure = false;
        } else if (a == "--centre") {
            o.centred = true;
        } else if (a == "--widen") {
            o.widened = true;
        } else if (a == "--check") {
            o.check = value();
            o.checking = true;
        } else {
            bad = a;
            return false;
        }
    }
    return true;
}

// A person who slides R frames after the first warning shows, and does nothing else.
void printReactions(solver::World& world, const solver::Setup& setup) {
    const solver::Setup alone{solver::kQuietPattern, setup.pattern, setup.seed};
    const std::int64_t horizon = solver::gameFrame(world.patternEnd(setup.pattern)) + 400;
    std::int64_t shown = 0;
    {
        solver::Run run(world, alone);
        const solver::Plan none;
        while (!shown && run.frame() < horizon) {
            run.step(none);
            for (const auto& o : run.game().objects())
                if (o->templateName.rfind("incoming", 0) == 0) shown = run.frame();
        }
    }
    std::string survives;
    for (int r = 0; r <= 120 && shown; ++r) {
        solver::Run run(world, alone);
        const solver::Plan plan{{shown + r, solver::Press::Down}};
        bool lost = false;
        while (!lost && run.frame() < horizon) {
            run.step(plan);
            lost = run.lost();
        }
        survives += lost ? '.' : '#';
    }
    std::printf("{\"pattern\":%d,\"warning\":%lld,\"slideAfter0to120\":\"%s\"}\n", setup.pattern,
                static_cast<long long>(shown), survives.c_str());
}

// One object's box colliders in world units, "x0..x1 y0..y1" each, "off" when disabled.
std::string boxesOf(const vk::Object& o) {
    std::string out;
    char buf[160];
    for (const auto& c : o.colliders) {
        if (c.shape != vk::ColliderShape::Box) continue;
        const float x = o.position().x + c.offset.x, y = o.position().y + c.offset.y;
        std::snprintf(buf, sizeof buf, " [x %.2f..%.2f y %.2f..%.2f%s]", x - c.size.x / 2, x + c.size.x / 2,
                      y - c.size.y / 2, y + c.size.y / 2, c.enabled ? "" : " off");
        out += buf;
    }
    return out;
}

// Plays the plan and, on the frame it loses and the three before, prints the runner's box and
// state and the box of every fighter within 4 units of it.
void printLoss(solver::World& world, const solver::Setup& setup, const solver::Plan& plan,
               std::int64_t horizon) {
    solver::Run run(world, setup);
    std::vector<std::string> last;
    while (run.frame() < horizon) {
        run.step(plan);
        const vk::Object* v = run.game().find("varkun");
        if (!v) return;
        const auto* c = v->behaviour<varkun::VarkunController>();
        std::string lines = "frame " + std::to_string(run.frame()) + ": runner state " +
                            std::to_string(static_cast<int>(c->varkunState)) + " intJump " +
                            std::to_string(c->intJump) + boxesOf(*v) + "\n";
        for (const auto& o : run.game().objects()) {
            if (o.get() == v || o->templateName.empty() || o->colliders.empty()) continue;
            if (std::fabs(o->position().x + o->colliders.front().offset.x - v->position().x) > 4) continue;
            if (o->templateName.rfind("platform", 0) == 0 || o->templateName == "mate") continue;
            lines += "  " + o->templateName + boxesOf(*o) + "\n";
        }
        last.push_back(lines);
        if (last.size() > 4) last.erase(last.begin());
        if (run.lost()) {
            for (const auto& l : last) std::fputs(l.c_str(), stderr);
            std::fprintf(stderr, "lost to %s\n", run.culprit().c_str());
            return;
        }
    }
    std::fprintf(stderr, "survives to frame %lld\n", static_cast<long long>(horizon));
}

// The pairs whose presses can meet: the last fighter of the first pattern passes the runner less
// than a jump's time (75 frames) before the first fighter of the second.
void printLingeringPairs(solver::World& world, std::uint64_t seed) {
    std::vector<solver::Threats> t(101);
    for (std::int32_t p = 1; p <= 100; ++p) t[p] = solver::threats(world, p, seed);
    for (std::int32_t a = 1; a <= 100; ++a) {
        if (!t[a].last) continue;
        // Frames past the first pattern's end, and the second's first threat from its start.
        const std::int64_t tail = t[a].last - solver::gameFrame(world.patternEnd(a));
        std::string seconds;
        for (std::int32_t b = 1; b <= 100; ++b)
            if (t[b].first && tail + 75 >= t[b].first - solver::kStartFrame)
                seconds += " " + std::to_string(b);
        std::fprintf(stderr, "pattern %d: tail %lld frames past its end; before:%s\n", a,
                     static_cast<long long>(tail), seconds.c_str());
        std::stringstream list(seconds);
        for (std::int32_t b; list >> b;) std::printf("%d %d\n", a, b);
    }
}

// The search's result, with each press's room and the tightest of them.
nlohmann::json describeResult(const solver::Setup& setup, const solver::Result& r, bool measure) {
    nlohmann::json out;
    out["pattern"] = setup.pattern;
    out["after"] = setup.after ? nlohmann::json(setup.after) : nlohmann::json(nullptr);
    out["seed"] = setup.seed;
    out["horizon"] = r.horizon;
    out["survived"] = r.survived;
    out["runs"] = r.sims;
    out["seconds"] = r.seconds;
    std::string script;
    nlohmann::json presses = nlohmann::json::array();
    int tightest = 1 << 30;
    std::string setBy;
    for (const auto& m : r.margins) {
        presses.push_back({{"frame", m.step.frame},
                           {"key", solver::describe(m.step.key)},
                           {"early", m.early},
                           {"late", m.late},
                           {"earlyCulprit", m.earlyCulprit},
                           {"lateCulprit", m.lateCulprit}});
        if (m.early < tightest) tightest = m.early, setBy = m.earlyCulprit;
        if (m.late < tightest) tightest = m.late, setBy = m.lateCulprit;
    }
    for (const auto& st : r.plan) {
        if (!script.empty()) script += ", ";
        script += std::to_string(st.frame) + " " + solver::describe(st.key);
    }
    out["plan"] = script;
    out["presses"] = presses;
    if (r.survived && !measure) {
        out["tightest"] = nullptr;
        out["marginsMeasured"] = false;
    } else if (r.survived) {
        out["tightest"] = r.margins.empty() ? nlohmann::json(nullptr) : nlohmann::json(tightest);
        out["setBy"] = setBy;
    } else {
        out["lostFrame"] = r.lostFrame;
        out["culprit"] = r.culprit;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::string bad; !readOptions(argc, argv, o, bad)) return usage("cannot read \"" + bad + "\"");
    if (o.roots.empty()) o.roots.push_back(VARKUN_DEFAULT_ASSETS);
    solver::World world(o.roots);
    if (!world.ok()) return usage("the assets did not load");
    if (o.endOf) {
        std::printf("%d\n", world.patternEnd(o.endOf));
        return 0;
    }
    if (o.react) {
        printReactions(world, o.setup);
        return 0;
    }
    if (o.lingering) {
        printLingeringPairs(world, o.setup.seed);
        return 0;
    }
    solver::Solver s(world, o.setup, o.limits);
    solver::Result r;
    if (o.checking) {
        solver::Plan plan;
        if (!parsePlan(o.check, plan)) return usage("cannot read the plan \"" + o.check + "\"");
        if (o.why) {
            printLoss(world, o.setup, plan, s.horizon());
            return 0;
        }
        r = s.check(plan, o.measure, o.centred, o.widened);
    } else {
        r = s.solve();
    }
    std::printf("%s\n", describeResult(o.setup, r, o.measure).dump().c_str());
    return 0;
}
