/*
 * Plays the real game headlessly, one frame per call, turning a plan of timed presses into key
 * events and reading the outcome back from the live objects. Assets and registry are loaded once
 * and lent by address to each run, which keeps its own store, input and game. A caller steps a
 * run, asks whether it is lost, and only then who ended it. The threat scan drives such a run with
 * an empty plan and switches off fighters' trigger boxes as it goes.
 */
#include "tools/solver/sim.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/physics/body.hpp"
#include "game/director/pattern_table.hpp"
#include "game/director/problem_spawner.hpp"
#include "game/game_options.hpp"
#include "game/register.hpp"
#include "game/run/varkun_controller.hpp"

namespace solver {

// Behaviours are registered before loading because the load takes the registry. Load errors go to
// stderr and the constructor still returns, so callers must check ok() before starting a run.
World::World(const std::vector<std::string>& roots) {
    varkun::registerGameBehaviours(registry_);
    assets_ = std::make_unique<vk::Assets>();
    std::vector<vk::AssetError> errors;
    ok_ = assets_->load(roots, registry_, errors);
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
}

std::int32_t World::patternEnd(std::int32_t pattern) const {
    // A missing table, or one of another type, gives null here and ends as 0, just like an unknown
    // pattern.
    const auto* table =
        dynamic_cast<const varkun::PatternTable*>(assets_->textTable(varkun::PatternTable::kPath));
    const varkun::Pattern* p = table ? table->pattern(pattern) : nullptr;
    return p ? p->end : 0;
}

// The game is handed addresses inside `world` and of store_, so the world must outlive the run;
// store_ is declared before game_ and so is destroyed after it.
Run::Run(World& world, const Setup& setup) : setup_(setup) {
    vk::GameServices services;
    services.assets = &world.assets();
    services.registry = &world.registry();
    services.store = &store_;
    services.seed = setup.seed;
    services.gameOptions = varkun::GameOptions{setup.pattern};
    game_ = std::make_unique<vk::Game>(services);
    game_->start("juego");
}

void Run::step(const Plan& plan) {
    // The frame about to be played, not the last one finished: key events must be queued before
    // input_.next() is taken for it.
    const std::int64_t f = game_->frameNumber() + 1;
    // The start: a press of "up" on the title (it jumps as well).
    if (f == kStartFrame) input_.keyEvent(vk::Key::Up, true);
    if (f == kStartFrame + 1) input_.keyEvent(vk::Key::Up, false);
    // Presses last one frame: down on their frame, up on the next.
    while (next_ < plan.size() && plan[next_].frame < f) ++next_;
    // next_ stays on the first step of frame f, so several keys can go down together. This relies
    // on the plan being sorted; steps already in the past are skipped unsent.
    for (std::size_t i = next_; i < plan.size() && plan[i].frame == f; ++i)
        input_.keyEvent(plan[i].key == Press::Up ? vk::Key::Up : vk::Key::Down, true);
    // Scans from the start because next_ has already moved past the steps of frame f - 1 that need
    // releasing.
    for (std::size_t i = 0; i < plan.size() && plan[i].frame <= f; ++i)
        if (plan[i].frame == f - 1)
            input_.keyEvent(plan[i].key == Press::Up ? vk::Key::Up : vk::Key::Down, false);
    game_->frame(input_.next());
    if (setup_.after && !firstPicked_) {
        // The first pattern of a pair: the director's first pick is overridden on its frame 1.
        if (vk::Object* d = game_->find("problemSpawner"))
            if (auto* spawner = d->behaviour<varkun::problemSpawner>(); spawner && spawner->timer >= 1) {
                spawner->randomProblem = setup_.after;
                // Latched so that only the first pick is replaced; later ones are left to the
                // pattern given in the game options.
                firstPicked_ = true;
            }
    }
}

// A missing runner or controller counts as lost too.
bool Run::lost() const {
    vk::Object* v = game_->find("varkun");
    const auto* c = v ? v->behaviour<varkun::VarkunController>() : nullptr;
    return !c || c->isDie || c->grabbed;
}

// Gives "" only when the runner object is gone, and "?" when no spent fighter is found, so it
// means little before lost() is true.
std::string Run::culprit() const {
    vk::Object* v = game_->find("varkun");
    if (!v) return "";
    const auto* c = v->behaviour<varkun::VarkunController>();
    if (c && c->grabbed) return "cadrum";
    static const char* kFighters[] = {"pelzar", "quessa", "dravia", "fan",
                                      "wototo", "holtar", "brisel", "gundra"};
    std::string best;
    float bestDistance = std::numeric_limits<float>::max();
    const vk::Vec3 at = v->position();
    for (const auto& o : game_->objects()) {
        bool fighter = false;
        for (const char* name : kFighters) fighter = fighter || o->templateName == name;
        if (!fighter || o->colliders.empty()) continue;
        // A fighter spends its box on its one touch.
        bool spent = false;
        float d = std::numeric_limits<float>::max();
        for (const auto& col : o->colliders) {
            if (!col.trigger || col.enabled) continue;
            spent = true;
            const float dx = o->position().x + col.offset.x - at.x,
                        dy = o->position().y + col.offset.y - at.y;
            d = std::min(d, std::sqrt(dx * dx + dy * dy));
        }
        if (o->templateName == "pelzar" && o->position().y < -9.0f) spent = false;
        // The nearest spent box wins: offsets of (3, 4) and (6, 0) give 5 and 6, so the first is
        // named. On a tie the earlier object stays.
        if (spent && d < bestDistance) {
            bestDistance = d;
            best = o->templateName;
        }
    }
    return best.empty() ? "?" : best;
}

Threats threats(World& world, std::int32_t pattern, std::uint64_t seed) {
    // Followed by collectibles only (pattern 50), so every fighter seen is the pattern's own.
    Run run(world, {kQuietPattern, pattern, seed});
    static const char* kFighters[] = {"pelzar", "quessa", "dravia", "fan",   "wototo",
                                      "holtar", "brisel", "gundra", "cadrum"};
    // A pattern ending at frame 900 is watched until game frame 10 + 900 + 600 = 1510.
    const std::int64_t until = gameFrame(world.patternEnd(pattern)) + 600;
    Threats t;
    const Plan none;
    while (run.frame() < until) {
        run.step(none);
        for (const auto& o : run.game().objects()) {
            bool fighter = false;
            for (const char* name : kFighters) fighter = fighter || o->templateName == name;
            if (!fighter) continue;
            if (o->templateName == "pelzar" && o->position().y < -9.0f) continue;
            for (auto& c : o->colliders) {
                // `enabled` is not tested, so a box switched off on an earlier frame is still
                // tracked and can move `last` forward.
                if (!c.trigger) continue;
                const float x = o->position().x + c.offset.x, y = o->position().y + c.offset.y;
                // The runner's column, from the ground to the top of a double jump.
                if (std::fabs(x + 12.0f) < 3.0f && y > -11.0f && y < 4.0f) {
                    if (!t.first) t.first = run.frame();
                    t.last = run.frame();
                }
                // Out of touch: it passes the runner as if it were not there.
                c.enabled = false;
            }
        }
    }
    return t;
}

}  // namespace solver
