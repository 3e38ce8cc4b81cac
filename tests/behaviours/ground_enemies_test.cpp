// Pelzar, Quessa and Holtar, announced by their markers from the director's fixed positions: who
// they kill, what saves the character, the held character's pass, their calls and where they go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/animator.hpp"
#include "engine/physics/body.hpp"
#include "game/hazards/holtar_controller.hpp"
#include "game/hazards/quessa_controller.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using vk::Key;

// A key pressed on a frame counted from the marker's placement (frame 1 is its first update).
struct Press {
    int frame;
    Key key;
};

struct Fighter {
    const char* marker;
    const char* fighter;
    vk::Vec2 at;       // where the director places the marker
    vk::Vec2 created;  // where the marker makes the fighter
    int timer;         // the marker's delay, from its template
};

const Fighter kPelzar{"incomingPelzar", "pelzar", {10.0f, 7.5f}, {-23.0f, 13.0f}, 40};
const Fighter kQuessa{"incomingQuessa", "quessa", {5.0f, 7.5f}, {5.0f, 11.5f}, 30};
Fighter holtarAt(int height) {
    const float y = -9.0f + 3.0f * static_cast<float>(height - 1);
    return {"incomingHoltar", "holtar", {-18.0f, y}, {-23.0f, y}, 45};
}

// The game's flat ground (top at y -10), the real character and a Destroyer at x -35.
struct FighterWorld : RunWorld {
    FighterWorld() : RunWorld("fighters") {
        frames(3);
        varkun().localStart = true;
        takeTrace();
    }

    // Places the marker, then plays `frames` frames with the presses; returns the trace.
    std::vector<nlohmann::json> play(const Fighter& f, int count, const std::vector<Press>& presses = {},
                                     int grabAt = 0) {
        game->instantiate(f.marker, {f.at.x, f.at.y, 0.0f}, 0.0f);
        std::vector<nlohmann::json> all;
        for (int n = 1; n <= count; ++n) {
            vk::InputSnapshot in;
            for (const Press& p : presses)
                if (p.frame == n) in = keyDown(p.key);
            if (grabAt == n) send("GrabbedAlarm");
            frame(in);
            for (auto& e : takeTrace()) {
                e["n"] = n;
                all.push_back(std::move(e));
            }
        }
        return all;
    }
    vk::Object* fighter(const char* templ) const {
        for (const auto& o : game->objects())
            if (o->templateName == templ && !o->destroyed()) return o.get();
        return nullptr;
    }
};

// Index of the first event matching, or -1.
int indexOf(const std::vector<nlohmann::json>& trace, const nlohmann::json& match) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        bool ok = true;
        for (const auto& [k, v] : match.items()) ok = ok && trace[i].contains(k) && trace[i][k] == v;
        if (ok) return static_cast<int>(i);
    }
    return -1;
}

struct AnswerCase {
    const char* name;
    Fighter fighter;
    std::vector<Press> presses;
    bool dies;
};

class FighterAnswer : public ::testing::TestWithParam<AnswerCase> {};

// Each fighter against the character doing nothing, the right answer and a wrong one. Frames are
// counted from the marker's placement: Pelzar reaches the character's head about frame 95, Quessa
// about 160, Holtar about 119.
TEST_P(FighterAnswer, KillsOrMisses) {
    const AnswerCase& c = GetParam();
    FighterWorld w;
    const auto trace = w.play(c.fighter, 260, c.presses);
    const std::string name = c.fighter.fighter;

    // The marker makes its fighter at the derived place on its last frame, and goes.
    const int spawn = indexOf(trace, {{"ev", "spawn"}, {"template", name}});
    ASSERT_GE(spawn, 0);
    EXPECT_EQ(trace[spawn]["n"], c.fighter.timer);
    EXPECT_FLOAT_EQ(trace[spawn]["x"].get<float>(), c.fighter.created.x);
    EXPECT_FLOAT_EQ(trace[spawn]["y"].get<float>(), c.fighter.created.y);
    const int gone = indexOf(trace, {{"ev", "destroy"}, {"name", c.fighter.marker}});
    ASSERT_GE(gone, 0);
    EXPECT_EQ(trace[gone]["n"], c.fighter.timer);

    const int touch = indexOf(trace, {{"ev", "contact"}, {"a", "varkun"}, {"b", name}});
    const int kill = indexOf(trace, {{"ev", "message"}, {"from", name}, {"name", "DieAlarm"}});
    EXPECT_EQ(w.varkun().isDie, c.dies);
    if (c.dies) {
        ASSERT_GE(touch, 0);
        ASSERT_GT(kill, touch);
        EXPECT_EQ(trace[kill]["to"], "varkun");
        EXPECT_EQ(trace[kill]["n"], trace[touch]["n"]);
        const int flip = indexOf(trace, {{"ev", "message"}, {"from", name}, {"name", "FlipX"}});
        if (name == "holtar") {
            ASSERT_GT(flip, kill);
            EXPECT_TRUE(w.varkunObject().sprite->flipX);
        } else {
            EXPECT_EQ(flip, -1);
        }
    } else {
        EXPECT_EQ(touch, -1);
        EXPECT_EQ(kill, -1);
    }
}

// The character's jump from the ground, and a double jump at its top.
std::vector<Press> jumpAt(int f) {
    return {{f, Key::Up}};
}
std::vector<Press> doubleJumpAt(int f) {
    return {{f, Key::Up}, {f + 37, Key::Up}};
}
std::vector<Press> slideAt(int f) {
    return {{f, Key::Down}};
}

INSTANTIATE_TEST_SUITE_P(
    GroundFighters, FighterAnswer,
    ::testing::Values(
        // Pelzar comes straight down onto the character: ducking under it is the only way.
        AnswerCase{"PelzarIdleDies", kPelzar, {}, true},
        AnswerCase{"PelzarSlideSaves", kPelzar, slideAt(80), false},
        AnswerCase{"PelzarJumpDies", kPelzar, jumpAt(75), true},
        // Quessa flies in from the right at head height: slid under or jumped over.
        AnswerCase{"QuessaIdleDies", kQuessa, {}, true},
        AnswerCase{"QuessaJumpSaves", kQuessa, jumpAt(130), false},
        AnswerCase{"QuessaSlideSaves", kQuessa, slideAt(140), false},
        // Holtar charges from behind at one of six heights, 3 apart from the ground up.
        AnswerCase{"Holtar1IdleDies", holtarAt(1), {}, true},
        AnswerCase{"Holtar1JumpSaves", holtarAt(1), jumpAt(90), false},
        AnswerCase{"Holtar2IdleSaves", holtarAt(2), {}, false},
        AnswerCase{"Holtar2JumpDies", holtarAt(2), jumpAt(110), true},
        AnswerCase{"Holtar3IdleSaves", holtarAt(3), {}, false},
        AnswerCase{"Holtar3JumpDies", holtarAt(3), jumpAt(90), true},
        AnswerCase{"Holtar4JumpSaves", holtarAt(4), jumpAt(90), false},
        AnswerCase{"Holtar4DoubleJumpDies", holtarAt(4), doubleJumpAt(40), true},
        AnswerCase{"Holtar5JumpSaves", holtarAt(5), jumpAt(90), false},
        AnswerCase{"Holtar5DoubleJumpDies", holtarAt(5), doubleJumpAt(58), true},
        AnswerCase{"Holtar6DoubleJumpSaves", holtarAt(6), doubleJumpAt(58), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeldCase {
    const char* name;
    Fighter fighter;
    int grabAt;
};

class HeldByGroundFighters : public ::testing::TestWithParam<HeldCase> {};

// A held character is spared, and the fighter is spent: it cannot touch it again.
TEST_P(HeldByGroundFighters, IsNotKilledAndTheFighterIsSpent) {
    const HeldCase& c = GetParam();
    FighterWorld w;
    const std::string name = c.fighter.fighter;
    auto trace = w.play(c.fighter, c.grabAt + 40, {}, c.grabAt);
    ASSERT_TRUE(w.varkun().grabbed);
    EXPECT_FALSE(w.varkun().isDie);
    EXPECT_GE(indexOf(trace, {{"ev", "contact"}, {"a", "varkun"}, {"b", name}}), 0);
    EXPECT_EQ(indexOf(trace, {{"ev", "message"}, {"from", name}}), -1);
    vk::Object* f = w.fighter(c.fighter.fighter);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->colliders.front().enabled);
    EXPECT_FALSE(w.varkunObject().sprite->flipX);
}

INSTANTIATE_TEST_SUITE_P(GroundFighters, HeldByGroundFighters,
                         ::testing::Values(HeldCase{"Pelzar", kPelzar, 80}, HeldCase{"Quessa", kQuessa, 140},
                                           HeldCase{"Holtar", holtarAt(1), 105}),
                         [](const auto& info) { return std::string(info.param.name); });

// Quessa draws one of its five calls, and Holtar plays its own, once, on the 20th frame.
TEST(GroundFighterCalls, SoundOnceOnTheTwentiethFrame) {
    FighterWorld w;
    vk::Object* q = w.game->instantiate("quessa", {60.0f, 11.5f, 0.0f}, 0.0f);
    vk::Object* h = w.game->instantiate("holtar", {-40.0f, 9.0f, 0.0f}, 0.0f);
    std::vector<nlohmann::json> sounds;
    for (int n = 1; n <= 60; ++n) {
        w.frame();
        for (auto& e : w.takeTrace())
            if (e["ev"] == "sound") {
                e["n"] = n;
                sounds.push_back(e);
            }
    }
    ASSERT_EQ(sounds.size(), 2u);
    const auto* quessa = q->behaviour<quessaController>();
    ASSERT_NE(quessa, nullptr);
    EXPECT_GE(quessa->lastCall(), 1);
    EXPECT_LE(quessa->lastCall(), 5);
    EXPECT_EQ(quessa->framesLived(), 60);
    for (const auto& s : sounds) {
        EXPECT_EQ(s["n"], 20);
        EXPECT_EQ(s["mode"], "play");
        if (s["obj"] == "quessa")
            EXPECT_EQ(s["clip"], "quessa" + std::to_string(quessa->lastCall()));
        else
            EXPECT_EQ(s["clip"], "holtarCall");
    }
    EXPECT_EQ(h->behaviour<holtarController>()->framesLived(), 60);
}

// A Pelzar made already below the ground line is harmless from its first frame: the character
// ducks under its box, then jumps up through it.
TEST(PelzarFall, BelowTheGroundLineAtOnceIsSpent) {
    FighterWorld w;
    w.frame(keyDown(Key::Down));
    vk::Object* p = w.game->instantiate("pelzar", {-23.0f, -9.2f, 0.0f}, 0.0f);
    w.frame();
    EXPECT_NEAR(p->position().y, -9.6f, 1e-4);
    EXPECT_FALSE(p->colliders.front().enabled);
    EXPECT_EQ(p->animator->current(), "pelzaranim2");
    w.frame(keyDown(Key::Up));
    w.frames(30);
    EXPECT_GT(w.varkunObject().position().y, -5.0f);
    EXPECT_FALSE(w.varkun().isDie);
}

// The fall comes before the test of the ground line: a Pelzar that crosses it on a frame is spent on
// that frame, not one later.
TEST(PelzarFall, SpentOnTheFrameItsFallCrossesTheGroundLine) {
    struct Case {
        const char* name;
        float y;     // where it is made
        int frames;  // frames it lives
        bool spent;  // box off and landed state
    };
    const Case cases[] = {
        {"one fall above the line stays armed", -8.5f, 1, false},  // -8.9
        {"crossing on the first fall", -8.8f, 1, true},            // -9.2
        {"crossing on the third fall", -8.0f, 3, true},            // -9.2
        {"just above after two falls", -8.1f, 2, false},           // -8.9
    };
    for (const auto& c : cases) {
        FighterWorld w;
        vk::Object* p = w.game->instantiate("pelzar", {10.0f, c.y, 0.0f}, 0.0f);
        w.frames(c.frames);
        EXPECT_NEAR(p->position().y, c.y - 0.4f * static_cast<float>(c.frames), 1e-4) << c.name;
        EXPECT_EQ(!p->colliders.front().enabled, c.spent) << c.name;
        EXPECT_EQ(p->animator->current() == "pelzaranim2", c.spent) << c.name;
    }
}

struct LimitCase {
    const char* name;
    const char* templ;
    vk::Vec2 at;
    int frames;
    bool removed;
};

class FighterRemoval : public ::testing::TestWithParam<LimitCase> {};

// Past the limit, strictly: exactly on it stays one more frame. Quessa has no limit of its own.
TEST_P(FighterRemoval, StrictLimits) {
    const LimitCase& c = GetParam();
    FighterWorld w;
    vk::Object* o = w.game->instantiate(c.templ, {c.at.x, c.at.y, 0.0f}, 0.0f);
    const vk::ObjectId id = o->id();
    w.frames(c.frames);
    bool alive = false;
    for (const auto& obj : w.game->objects()) alive = alive || (obj->id() == id && !obj->destroyed());
    EXPECT_EQ(!alive, c.removed);
}

INSTANTIATE_TEST_SUITE_P(
    GroundFighters, FighterRemoval,
    ::testing::Values(
        // Pelzar falls 0.4 a frame: from -49.6 it stands exactly at -50 after its first move.
        LimitCase{"PelzarAtMinus50Stays", "pelzar", {0.0f, -50.0f + 0.4f}, 1, false},
        LimitCase{"PelzarBelowMinus50Goes", "pelzar", {0.0f, -50.0f + 0.4f}, 2, true},
        // Holtar has not moved yet on its first update: placed at 50 it stays, beyond it goes.
        LimitCase{"HoltarAt50Stays", "holtar", {50.0f, 0.0f}, 1, false},
        LimitCase{"HoltarBeyond50Goes", "holtar", {50.01f, 0.0f}, 1, true},
        LimitCase{"HoltarFarLeftStays", "holtar", {-60.0f, 0.0f}, 3, false},
        LimitCase{"QuessaFarAwayStays", "quessa", {-100.0f, -100.0f}, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

// In the real run scene the Destroyer removes a Quessa once it is well off screen to the left,
// also one whose box went off when it hit the character.
TEST(QuessaDestroyer, RemovesItPastTheLeftEdge) {
    RunWorld w("juego", 7, {gameAssets()});
    w.frames(2);
    w.takeTrace();
    vk::Object* q = w.game->instantiate("quessa", {5.0f, 11.5f, 0.0f}, 0.0f);
    const vk::ObjectId id = q->id();
    const float ahead = q->sprite->offset.x;
    float lastX = 0.0f;
    bool removed = false;
    for (int n = 1; n <= 600 && !removed; ++n) {
        w.frame();
        for (const auto& o : w.game->objects())
            if (o->id() == id) lastX = o->position().x + ahead;
        for (const auto& e : w.takeTrace())
            if (e["ev"] == "destroy" && e["name"] == "quessa") removed = true;
    }
    ASSERT_TRUE(removed);
    EXPECT_TRUE(w.varkun().isDie);  // the idle title character was in its way
    EXPECT_LT(lastX, -30.0f);
    EXPECT_GT(lastX, -40.0f);
}

}  // namespace
}  // namespace varkun::testing
