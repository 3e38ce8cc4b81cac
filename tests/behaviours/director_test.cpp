// The director run headless on a flat test scene whose templates are inert stand-ins: what it
// places on which frame for every pattern, its rolls, its death sting and what a death stops.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/director/problem_spawner.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using vk::Key;

// Serves both sides of a comparison. Only an expected entry sets anyHeight; a traced one leaves it
// false and carries the height it really got.
struct Spawn {
    std::string templ;
    float x = 0, y = 0;
    bool anyHeight = false;  // a height drawn as it is placed: any of the six
};

// The arguments are not interchangeable: anyHeight is read from want alone. Positions may differ
// by up to 1e-4, enough to absorb float rounding but far less than any gap between two spots.
bool matches(const Spawn& want, const Spawn& got) {
    if (want.templ != got.templ || std::fabs(want.x - got.x) > 1e-4f) return false;
    if (!want.anyHeight) return std::fabs(want.y - got.y) <= 1e-4f;
    // Runs through -9, -6, -3, 0, 3 and 6, so a traced height of -4.5 is refused even though it
    // lies between two valid ones.
    for (int h = 0; h < 6; ++h)
        if (std::fabs(got.y - (-9.0f + 3.0f * static_cast<float>(h))) <= 1e-4f) return true;
    return false;
}

std::string describe(const std::vector<Spawn>& list) {
    std::string out;
    char buf[96];
    for (const auto& s : list) {
        // The std::to_string temporary lives to the end of the whole expression, so its characters
        // are still there while snprintf reads them. Text beyond 95 characters is cut, which
        // shortens the message and nothing else.
        std::snprintf(buf, sizeof buf, " %s(%g, %s)", s.templ.c_str(), static_cast<double>(s.x),
                      s.anyHeight ? "any" : std::to_string(s.y).c_str());
        out += buf;
    }
    return out.empty() ? " nothing" : out;
}

// Order counts as well as content: entry i is held against entry i. A mismatch is reported without
// ending the test, so the long loops ask HasFailure themselves.
void expectSame(const std::vector<Spawn>& want, const std::vector<Spawn>& got, const std::string& where) {
    // The sizes are compared first because the loop indexes both lists by the length of want.
    bool same = want.size() == got.size();
    for (std::size_t i = 0; same && i < want.size(); ++i) same = matches(want[i], got[i]);
    EXPECT_TRUE(same) << where << ": expected" << describe(want) << ", got" << describe(got);
}

// The collectible roll and the large roll of one frame, from the roll table.
std::vector<Spawn> rollOf(int r, bool large) {
    std::vector<Spawn> out;
    // Roll 1 gives a height of -2 and roll 8 gives -9. Roll 9 falls through everything here and
    // expects an empty list.
    if (r >= 1 && r <= 8) out.push_back({"standInMate", 24, -1.0f - static_cast<float>(r)});
    if (!large) return out;
    // The order 24, 22.8, 25.2 and then the mate is part of the expectation, since expectSame
    // compares position by position.
    const auto group = [&](float y, float mateY) {
        for (float x : {24.0f, 22.8f, 25.2f}) out.push_back({"standInPlatform", x, y});
        out.push_back({"standInMate", 24.2f, mateY});
    };
    switch (r) {
        case 10:
            out.push_back({"standInPlatformLarge", 40, -2});
            break;
        case 11:
        case 12:
            // Rolls 11 and 12 share the platform and its row of eight; only 12 goes on to add a
            // second platform, last in the list.
            out.push_back({"standInPlatformLarge", 40, -2});
            for (float x : {33, 35, 37, 39, 41, 43, 45, 47}) out.push_back({"standInMate", x, -1.6f});
            if (r == 12) out.push_back({"standInPlatformLarge", 50, 5});
            break;
        case 13:
        case 16:
            group(-5, -4.6f);
            break;
        case 14:
        case 17:
            group(-2, -1.6f);
            break;
        case 15:
        case 18:
            group(0, 0.37f);
            break;
        default:
            break;
    }
    return out;
}

// What one placement of the table creates, at the director's fixed positions.
Spawn spawnOf(const Placement& p, int first, int second) {
    // The row is picked by the numeric value of p.piece, so the rows must stand in the order of
    // that enum. A piece inserted in the middle there needs its row at the same place here.
    static const std::pair<const char*, vk::Vec2> home[] = {
        {"standInCadrum", {22, -9.25f}}, {"standInQuessa", {5, 7.5f}},  {"standInDravia", {18, 7.5f}},
        {"standInPelzar", {10, 7.5f}},   {"standInGundra", {18, 3.5f}}, {"standInBrisel", {-12, -11}},
        {"standInWototo", {18, 0}},      {"standInHoltar", {-18, 0}},   {"standInPlatformLarge", {40, -2}},
        {"standInMate", {0, 0}},
    };
    const auto& [templ, at] = home[static_cast<int>(p.piece)];
    Spawn s{templ, at.x, at.y};
    // Heights count from 1: height 1 is y = -9, height 2 is -6 and height 6 is 6. Only y changes;
    // x stays the piece's own.
    const auto height = [&](int h) { s.y = -9.0f + 3.0f * static_cast<float>(h - 1); };
    switch (p.spot) {
        case Spot::Home:
            break;
        case Spot::Large1:
            s.y = -4.5f;
            break;
        case Spot::Large2:
            s.y = 0.5f;
            break;
        case Spot::Large3:
            s.y = 5.5f;
            break;
        case Spot::LargeRaised:
            s.y = 4;
            break;
        case Spot::Point:
            s.x = p.point.x, s.y = p.point.y;
            break;
        case Spot::Height:
            height(p.height);
            break;
        case Spot::DrawnHeight:
            // s.y keeps the home height here, which does no harm because matches ignores it once
            // anyHeight is set.
            s.anyHeight = true;
            break;
        case Spot::FirstHeight:
            height(first);
            break;
        case Spot::SecondHeight:
            height(second);
            break;
    }
    return s;
}

// An empty optional is handed on as it is; the tests that pass one expect the pattern to be drawn
// instead of fixed.
GameOptions forcing(std::optional<int> pattern) {
    GameOptions o;
    o.pattern = pattern;
    return o;
}

struct DirectorWorld : RunWorld {
    explicit DirectorWorld(std::optional<int> pattern, std::uint64_t seed = 7)
        : RunWorld("director", seed, fixtureRoot(), nullptr, forcing(pattern)) {}

    problemSpawner& director() {
        // Looked up by name on every call. The reference belongs to the game inside this world and
        // must not outlive it.
        auto* d = game->find("problemSpawner")->behaviour<problemSpawner>();
        if (!d) throw std::runtime_error("no director");
        return *d;
    }
    const PatternTable& table() {
        return *dynamic_cast<const PatternTable*>(assets.textTable(PatternTable::kPath));
    }

    // One frame: what the director placed in it, in order (effects of the character left out).
    std::vector<Spawn> step(const vk::InputSnapshot& in = {}) {
        // The trace is taken after exactly one frame, so anything still untaken from earlier
        // frames would be counted as this frame's. Tests that call frames() directly have to mind
        // what that leaves behind.
        frame(in);
        std::vector<Spawn> out;
        for (const auto& e : takeTrace()) {
            if (e.value("ev", "") != "spawn") continue;
            const std::string templ = e.value("template", "");
            if (templ.rfind("standIn", 0) == 0)
                out.push_back({templ, e.value("x", 0.0f), e.value("y", 0.0f)});
        }
        return out;
    }
    // The start signal; returns its frame.
    std::int64_t startRun() {
        // The start frame itself must place nothing. The director's timer reads 1 only on the
        // following frame, which is why the tests count k = 1 from the step after this.
        EXPECT_TRUE(step(keyHeld(Key::Up)).empty());
        EXPECT_TRUE(director().startGame);
        return game->frameNumber();
    }
    // Removes what was placed, so that long runs stay small.
    void clearPlaced() {
        // An object that is already destroyed can still be listed, so it is skipped instead of
        // being destroyed twice.
        for (const auto& o : game->objects())
            if (o->templateName.rfind("standIn", 0) == 0 && !o->destroyed()) game->destroy(*o);
    }
};

// Every pattern, forced: frames 1 to 200 quiet, its placements on its frames in order, its end on
// its end frame and the next pick on the frame after. The rolls' placements come first in a frame.
class EveryPatternRun : public ::testing::TestWithParam<int> {};

TEST_P(EveryPatternRun, PlacesItsRowFrom201ToItsEndFrame) {
    const int n = GetParam();
    // Each pattern gets its own seed, so the hundred runs meet different rolls while any one of
    // them can be repeated exactly.
    DirectorWorld w(n, 100 + static_cast<std::uint64_t>(n));
    w.frames(2);
    w.startRun();
    problemSpawner& d = w.director();
    const Pattern& pattern = *w.table().pattern(n);
    // One frame beyond the end is included, because that is where the next pick shows.
    for (int k = 1; k <= pattern.end + 1; ++k) {
        // Has to be read before the frame: a large roll that fires sets the counter back to 0, and
        // the value that allowed it would be lost.
        const int coachBefore = d.matesCoach;
        const auto placed = w.step();
        const int r = d.randomMates;
        // The director counts first and compares afterwards. A counter of 399 becomes 400 and
        // holds the roll back; 400 becomes 401 and lets it through.
        const auto roll = rollOf(r, coachBefore + 1 > 400 && r >= 10 && r <= 18);
        const std::string where = "pattern " + std::to_string(n) + " frame " + std::to_string(k);
        // Stops here if too little was placed, because the slices below step roll.size() entries
        // into the list.
        ASSERT_GE(placed.size(), roll.size()) << where;
        expectSame(roll, {placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(roll.size())},
                   where + " (rolls)");
        const std::vector<Spawn> own(placed.begin() + static_cast<std::ptrdiff_t>(roll.size()), placed.end());
        std::vector<Spawn> want;
        if (k <= pattern.end)
            if (const auto* list = pattern.at(k))
                for (const auto& p : *list) want.push_back(spawnOf(p, d.randomPosition, d.randomPosition2));
        // Judged by the frame range alone, so a row that lists a placement too early fails here,
        // although the comparison below would accept it.
        if (k < PatternTable::kFirstFrame || k > pattern.end) {
            EXPECT_TRUE(own.empty()) << where;
        }
        expectSame(want, own, where);
        // A pattern that ends on frame 201 leaves the timer at 0 on k = 201; the pick on k = 202
        // starts it at 1 again. On the frames between, the timer equals k.
        if (k == 1 || k == pattern.end + 1) {
            EXPECT_EQ(d.randomProblem, n) << where;
            EXPECT_EQ(d.timer, 1) << where;
        } else {
            EXPECT_EQ(d.timer, k == pattern.end ? 0 : k) << where;
        }
        // One wrong frame usually upsets those after it, so the first is reported and the rest
        // spared.
        if (::testing::Test::HasFailure()) return;
        if (k % 100 == 0) w.clearPlaced();
    }
}

// The upper bound of Range is left out, so this covers patterns 1 to 100.
INSTANTIATE_TEST_SUITE_P(Director, EveryPatternRun, ::testing::Range(1, 101),
                         [](const auto& info) { return "Pattern" + std::to_string(info.param); });

TEST(Director, DrawsAndPlacesNothingBeforeTheStart) {
    DirectorWorld w(std::nullopt);
    for (int i = 0; i < 600; ++i) ASSERT_TRUE(w.step().empty()) << "frame " << i + 1;
    const problemSpawner& d = w.director();
    EXPECT_FALSE(d.startGame);
    EXPECT_EQ(d.randomMates, 0);
    EXPECT_EQ(d.randomProblem, 0);
    EXPECT_EQ(d.randomPosition, 0);
    EXPECT_EQ(d.randomPosition2, 0);
    EXPECT_EQ(d.matesCoach, 0);
    EXPECT_EQ(d.timer, 0);
}

TEST(Director, FirstPlacementComesOnTheStartFramePlus201) {
    for (bool byTouch : {false, true}) {
        DirectorWorld w(2);
        w.frames(36);
        if (byTouch) w.varkun().localStart = true;
        // The comma runs the frame first and reads its number afterwards. With 36 frames gone,
        // either way of starting lands on frame 37, and the placement is due on 238.
        const auto f = byTouch ? (w.step(), w.game->frameNumber()) : w.startRun();
        EXPECT_EQ(f, 37);
        EXPECT_TRUE(w.director().startGame);
        w.step();
        EXPECT_EQ(w.director().timer, 1);
        EXPECT_EQ(w.director().randomProblem, 2);
        std::int64_t first = 0;
        // The limit of 400 ends the search if the placement fails to come; first then stays 0 and
        // the comparison below reports it.
        while (first == 0 && w.game->frameNumber() < 400)
            for (const auto& s : w.step())
                if (s.templ == "standInWototo") first = w.game->frameNumber();
        EXPECT_EQ(first, f + 201) << (byTouch ? "touch" : "key");
    }
}

TEST(Director, PatternsFollowOneAnotherWithNoGap) {
    DirectorWorld w(1);
    const auto f = w.startRun();
    std::vector<std::int64_t> cadrums;
    while (w.game->frameNumber() < f + 700)
        for (const auto& s : w.step())
            if (s.templ == "standInCadrum") cadrums.push_back(w.game->frameNumber());
    // The pattern ends on its frame 201 and the next pick falls on the very next frame, so
    // placements are 201 frames apart. A single idle frame between patterns would move the second
    // to f + 403.
    EXPECT_EQ(cadrums, (std::vector<std::int64_t>{f + 201, f + 402, f + 603}));
}

// Brisel's pattern places nothing the rolls place, so every other placement is a roll's.
std::vector<Spawn> rollsOnly(const std::vector<Spawn>& placed) {
    std::vector<Spawn> out;
    for (const auto& s : placed)
        if (s.templ != "standInBrisel") out.push_back(s);
    return out;
}

TEST(Director, LargeRollsWaitUntilTheCooldownPasses400) {
    DirectorWorld w(61);
    w.startRun();
    problemSpawner& d = w.director();
    std::set<int> heldBack, fired, small;
    // Nine is the size of each group: rolls 10 to 18 for the first two sets, 1 to 9 for the third.
    // The loop stops once all are complete, and the cap keeps a roll that cannot come from running
    // on for ever.
    for (int i = 0; i < 40000 && (heldBack.size() < 9 || fired.size() < 9 || small.size() < 9); ++i) {
        // Alternately one frame short of the cooldown and the first frame past it.
        const int before = i % 2 == 0 ? 399 : 400;
        // Overwritten before every frame, so the outcome depends on the roll alone and not on when
        // the last large one fired.
        d.matesCoach = before;
        const auto placed = rollsOnly(w.step());
        const int r = d.randomMates;
        const bool large = r >= 10 && r <= 18 && before == 400;
        expectSame(rollOf(r, large), placed,
                   "roll " + std::to_string(r) + " at " + std::to_string(before + 1));
        // A held-back large roll does not reset the counter: from 399 it goes on to 400, as with
        // any small roll.
        EXPECT_EQ(d.matesCoach, large ? 0 : before + 1) << "roll " << r;
        if (r >= 10 && r <= 18) (before == 400 ? fired : heldBack).insert(r);
        if (r <= 9) small.insert(r);
        w.clearPlaced();
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(fired.size(), 9u);
    EXPECT_EQ(heldBack.size(), 9u);
    EXPECT_EQ(small.size(), 9u);
}

TEST(Director, ACooldownThatFiredCountsAgainFromZero) {
    DirectorWorld w(61, 11);
    w.startRun();
    problemSpawner& d = w.director();
    std::vector<int> firedAt;  // matesCoach on the frames a large roll fired
    for (int i = 0; i < 6000; ++i) {
        const int before = d.matesCoach;
        w.step();
        // The counter grows by one on every other frame, so a 0 after a step means a large roll
        // has just fired; before + 1 is the value it was compared at.
        if (d.matesCoach == 0) firedAt.push_back(before + 1);
        w.clearPlaced();
    }
    ASSERT_FALSE(firedAt.empty());
    for (int at : firedAt) EXPECT_GT(at, 400);
}

TEST(Director, TheDeathStingPlaysOnce) {
    DirectorWorld w(61);
    w.startRun();
    w.frames(50);
    // Throws away what the first 50 frames traced, so the one sting counted below belongs to the
    // death.
    w.takeTrace();
    w.send("DieAlarm");
    w.frame();
    const auto stings = eventsOf(w.takeTrace(), "sound", "problemSpawner");
    const problemSpawner& d = w.director();
    ASSERT_EQ(stings.size(), 1u);
    EXPECT_TRUE(d.deathSound);
    ASSERT_GE(d.randomDeath, 1);
    ASSERT_LE(d.randomDeath, 5);
    EXPECT_EQ(stings[0].value("clip", ""), "sting" + std::to_string(d.randomDeath));
    EXPECT_EQ(stings[0].value("mode", ""), "play");
    w.frames(300);
    EXPECT_TRUE(eventsOf(w.takeTrace(), "sound", "problemSpawner").empty());
}

TEST(Director, NothingIsPlacedAfterDeathEvenOnAFrozenPlacementFrame) {
    DirectorWorld w(33);  // Pelzar at 201, 211, 221, 231, 241
    w.startRun();
    problemSpawner& d = w.director();
    while (d.timer != 211) w.step();
    w.send("DieAlarm");
    // Noted after the message and before the next frame, so the comparisons show that neither the
    // cooldown nor the roll moves again.
    const int coach = d.matesCoach, mates = d.randomMates;
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(w.step().empty()) << "frame " << i + 1 << " after the death";
    // 211 is one of this pattern's own placement frames. With the timer stuck there, a director
    // that still consulted its table would place another Pelzar on each of the 300 frames.
    EXPECT_EQ(d.timer, 211);
    EXPECT_EQ(d.matesCoach, coach);
    EXPECT_EQ(d.randomMates, mates);
}

TEST(Director, AFrozenTimerOfZeroDrawsAPatternEveryFrameToNoEffect) {
    DirectorWorld w(std::nullopt, 5);
    w.startRun();
    problemSpawner& d = w.director();
    // The timer is also 0 before the first pick, so without this step the wait below would end at
    // once, at the wrong zero.
    w.step();
    while (d.timer != 0) w.step();
    w.send("DieAlarm");
    std::set<int> problems, heights;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(w.step().empty());
        EXPECT_EQ(d.timer, 0);
        ASSERT_GE(d.randomProblem, 1);
        ASSERT_LE(d.randomProblem, 100);
        problems.insert(d.randomProblem);
        // Packs the pair into one number, 3 and 5 becoming 35, so that the 36 possible pairs stay
        // distinct.
        heights.insert(d.randomPosition * 10 + d.randomPosition2);
    }
    // Sixty draws out of 100 give about 45 different patterns on average, so 20 leaves ample room
    // for chance while a stuck draw still fails.
    EXPECT_GT(problems.size(), 20u);
    EXPECT_GT(heights.size(), 10u);
}

TEST(Director, HeightsOutsideOneToSixPlaceNothing) {
    DirectorWorld w(13);  // D + Wp1 + Hp2 at 201
    const auto f = w.startRun();
    // The pick on this frame draws both heights, so they can be replaced only afterwards; they
    // then hold until frame 201 uses them.
    w.step();
    w.director().randomPosition = 0;
    w.director().randomPosition2 = 7;
    std::vector<Spawn> at201;
    while (w.game->frameNumber() < f + 201) at201 = w.step();
    std::vector<Spawn> fighters;
    // A roll may fall on the same frame, so the templates that rolls place are left out. What
    // remains is the pattern's own: Dravia, with no Wototo or Holtar beside it.
    for (const auto& s : at201)
        if (s.templ != "standInMate" && s.templ != "standInPlatform" && s.templ != "standInPlatformLarge")
            fighters.push_back(s);
    expectSame({{"standInDravia", 18, 7.5f}}, fighters, "frame 201");
}

TEST(Director, NinetyPlacesEightCadrumsInItsFrame201) {
    DirectorWorld w(90);
    const auto f = w.startRun();
    std::vector<Spawn> cadrums;
    while (w.game->frameNumber() < f + 201) {
        // Emptied on every frame, so after the loop the list holds frame 201 alone.
        cadrums.clear();
        for (const auto& s : w.step())
            if (s.templ == "standInCadrum") cadrums.push_back(s);
    }
    expectSame(std::vector<Spawn>(8, {"standInCadrum", 22, -9.25f}), cadrums, "frame 201");
}

TEST(Director, NinetyEightsTriplesComeEveryFifteenFramesFrom405To690) {
    DirectorWorld w(98);
    const auto f = w.startRun();
    std::vector<std::int64_t> triples;
    while (w.game->frameNumber() < f + 700) {
        // Mates placed by rolls come no higher than 0.37, so a height above 4 singles out the
        // pattern's own.
        int high = 0;
        for (const auto& s : w.step())
            if (s.templ == "standInMate" && s.y > 4) ++high;
        if (high) {
            EXPECT_EQ(high, 3) << "frame " << w.game->frameNumber() - f;
            triples.push_back(w.game->frameNumber() - f);
        }
        w.clearPlaced();
    }
    std::vector<std::int64_t> want;
    // Twenty frames in all: 405, 420 and so on up to 690, with the end included.
    for (int k = 405; k <= 690; k += 15) want.push_back(k);
    EXPECT_EQ(triples, want);
}

}  // namespace
}  // namespace varkun::testing
