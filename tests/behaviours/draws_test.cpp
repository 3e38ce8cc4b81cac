// Every random draw of the game covers exactly its range: over enough seeded draws each value
// comes up, and nothing outside it. A draw that never reaches its last value (the pattern never
// 100, a height never 6, a fighter's last call never heard) fails here.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/audio/audio_music_scripter.hpp"
#include "game/director/problem_spawner.hpp"
#include "game/run/hud_controller.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/fields.hpp"

namespace varkun::testing {
namespace {

using testing_support::fieldsOf;
using testing_support::setFields;

// The run scene with its run started; the director stays for the draws it makes.
struct DrawWorld : RunWorld {
    DrawWorld() : RunWorld("juego", 23, {gameAssets()}) {
        frames(2);
        varkun().localStart = true;
        frame();
        takeTrace();
    }
    template <class B>
    B& only() {
        for (const auto& o : game->objects())
            if (auto* b = o->behaviour<B>()) return *b;
        throw std::runtime_error("no such behaviour in the scene");
    }
    // Takes away what a frame placed, so nothing placed can end the run.
    void clearPlaced(const std::string& templ) {
        for (const auto& o : game->objects())
            if (o->templateName == templ && !o->destroyed()) game->destroy(*o);
    }
};

// The draw in `field` of `b`, made afresh on each of `count` frames by setting `reset` before it.
std::vector<int> redrawn(DrawWorld& w, vk::Behaviour& b, const nlohmann::json& reset, const char* field,
                         int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        setFields(b, reset);
        w.frame();
        out.push_back(fieldsOf(b)[field].get<int>());
        w.takeTrace();
    }
    return out;
}

// The director's draw named `field`: every frame starts a new pick with the timer at 0.
std::vector<int> directorPicks(const char* field, int count) {
    DrawWorld w;
    return redrawn(w, w.only<problemSpawner>(), {{"timer", 0}}, field, count);
}

// The height index of each marker a drawn-height placement (Wr of 84, Hr of 85, both on frame 250)
// makes, from where it stands: heights -9, -6, ... 6 are indices 1 to 6.
std::vector<int> drawnHeights(int pattern, const char* marker, int count) {
    DrawWorld w;
    auto& d = w.only<problemSpawner>();
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        setFields(d, {{"randomProblem", pattern}, {"timer", 249}});
        w.frame();
        for (const auto& e : w.takeTrace())
            if (e["ev"] == "spawn" && e["template"] == marker)
                out.push_back(static_cast<int>(std::lround((e["y"].get<double>() + 9.0) / 3.0)) + 1);
        w.clearPlaced(marker);
    }
    return out;
}

// One draw of each of `copies` fighters on every frame: its counter is set to the frame before the
// draw (or its once-only flag cleared) each time.
std::vector<int> fighterCalls(const char* templ, vk::Vec3 at, const nlohmann::json& beforeDraw, int copies,
                              int frames) {
    DrawWorld w;
    w.withoutDirector();
    std::vector<vk::Object*> made;
    for (int i = 0; i < copies; ++i) {
        vk::Object* o = w.game->instantiate(templ, {at.x + 2.0f * static_cast<float>(i), at.y, at.z}, 0.0f);
        if (!o) throw std::runtime_error(std::string("no template ") + templ);
        made.push_back(o);
    }
    w.frame();  // their starts
    std::vector<int> out;
    for (int n = 0; n < frames; ++n) {
        for (vk::Object* o : made)
            if (!o->destroyed()) setFields(*o->behaviours.front(), beforeDraw);
        w.frame();
        for (vk::Object* o : made)
            if (!o->destroyed()) out.push_back(fieldsOf(*o->behaviours.front())["randomxd"].get<int>());
        w.takeTrace();
    }
    return out;
}

struct Draw {
    const char* name;
    int lowest, highest;  // both ends included
    std::function<std::vector<int>()> draws;
};
void PrintTo(const Draw& d, std::ostream* os) {
    *os << d.name;
}

class Draws : public ::testing::TestWithParam<Draw> {};

TEST_P(Draws, CoverExactlyTheirRange) {
    const Draw& d = GetParam();
    const std::vector<int> drawn = d.draws();
    const int values = d.highest - d.lowest + 1;
    // Enough that a value missed by chance is far below one in a million.
    ASSERT_GE(static_cast<int>(drawn.size()), 20 * values) << "too few draws";
    std::map<int, int> seen;
    for (int v : drawn) ++seen[v];
    for (const auto& [v, n] : seen) {
        EXPECT_GE(v, d.lowest) << n << " draws of " << v;
        EXPECT_LE(v, d.highest) << n << " draws of " << v;
    }
    for (int v = d.lowest; v <= d.highest; ++v)
        EXPECT_GT(seen[v], 0) << v << " never came in " << drawn.size();
}

INSTANTIATE_TEST_SUITE_P(
    Game, Draws,
    ::testing::Values(
        Draw{"PatternPick", 1, 100, [] { return directorPicks("randomProblem", 2500); }},
        Draw{"FirstPreDrawnHeight", 1, 6, [] { return directorPicks("randomPosition", 200); }},
        Draw{"SecondPreDrawnHeight", 1, 6, [] { return directorPicks("randomPosition2", 200); }},
        Draw{"WototoDrawnHeight", 1, 6, [] { return drawnHeights(84, "incomingWototo", 200); }},
        Draw{"HoltarDrawnHeight", 1, 6, [] { return drawnHeights(85, "incomingHoltar", 200); }},
        Draw{"QuessaCalls", 1, 5,
             [] {
                 return fighterCalls("quessa", {60, 15, 0}, {{"cont", 19}}, 5, 40);
             }},
        Draw{"BriselCalls", 1, 4,
             [] {
                 return fighterCalls("brisel", {0, -11, 0}, {{"cont", 9}}, 5, 30);
             }},
        Draw{"DraviaCalls", 1, 7,
             [] {
                 return fighterCalls("dravia", {18, -5, 0}, {{"cont", 22}}, 5, 40);
             }},
        Draw{"GundraCries", 1, 7,
             [] {
                 return fighterCalls("gundra", {-20, 0, 0}, {{"sound", false}}, 5, 40);
             }},
        Draw{"DeathSting", 1, 5,
             [] {
                 DrawWorld w;
                 w.varkun().isDie = true;
                 return redrawn(w, w.only<problemSpawner>(), {{"deathSound", false}}, "randomDeath", 200);
             }},
        // The HUD draws it once as it starts; each start draws anew.
        Draw{"HudTemporal", 1, 39,
             [] {
                 DrawWorld w;
                 auto& hud = w.only<HUDController>();
                 std::vector<int> out;
                 for (int i = 0; i < 1500; ++i) {
                     hud.start();
                     out.push_back(fieldsOf(hud)["temporal"].get<int>());
                 }
                 return out;
             }},
        // The run's theme, drawn on the frame the run starts.
        Draw{"MusicTheme", 0, 2,
             [] {
                 DrawWorld w;
                 return redrawn(w, w.only<AudioMusicScripter>(), {{"getStart", false}}, "choosen", 100);
             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varkun::testing
