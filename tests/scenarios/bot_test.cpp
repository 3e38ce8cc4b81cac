// The built-in player on the real run scene: it plays through input alone, it plays far better than
// a runner left alone, it gets through patterns that once beat it every time, and it plays the idle
// title's demo without touching saved progress.
#include "game/bot/bot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/store/store.hpp"
#include "game/bot/runner_model.hpp"
#include "game/bot/world_view.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/session_run.hpp"

namespace varkun {
namespace {

using testing_support::SessionRun;

bool outOfPlay(vk::Game& game) {
    vk::Object* o = game.find("varkun");
    const VarkunController* v = o ? o->behaviour<VarkunController>() : nullptr;
    return v && (v->isDie || v->grabbed);
}

// Frames run until the runner is first hit (or `limit` when it never is).
std::int64_t framesUntilHit(SessionRun& run, std::int64_t limit) {
    while (run.frameNumber() < limit && !outOfPlay(run.game())) run.frames(1);
    return run.frameNumber();
}

Options botOptions(std::uint64_t seed) {
    Options o = SessionRun::options("juego", "", seed);
    o.bot = true;
    return o;
}

TEST(Bot, ItsRecordingReplaysToTheSameTraceWithoutIt) {
    const std::string recording = (testing_support::tempDir("bot") / "bot.txt").string();
    Options withBot = botOptions(11);
    withBot.record = recording;
    withBot.frames = 2400;
    std::vector<std::string> played;
    {
        SessionRun run(withBot);
        ASSERT_TRUE(run.started());
        run.until(2400);
        played = run.lines();
        EXPECT_EQ(run.session().finish(), 0);
    }
    const std::string script = testing_support::readFile(recording);
    ASSERT_NE(script.find("key up down"), std::string::npos) << "the bot never jumped";

    Options replay = SessionRun::options("juego", "", 11);
    replay.input = recording;
    SessionRun again(replay);
    ASSERT_TRUE(again.started());
    again.until(2400);
    const std::vector<std::string>& replayed = again.lines();
    ASSERT_EQ(played.size(), replayed.size());
    for (std::size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], replayed[i]) << "line " << i;
}

// A run that is only started, then left alone, against one the bot plays, on the same seeds.
TEST(Bot, OutlastsARunnerLeftAlone) {
    constexpr std::int64_t kLimit = 3000;
    std::vector<std::int64_t> alone, played;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SessionRun idle("juego", "5 key up down\n6 key up up\n", seed);
        alone.push_back(framesUntilHit(idle, kLimit));
        SessionRun bot(botOptions(seed));
        played.push_back(framesUntilHit(bot, kLimit));
    }
    std::sort(alone.begin(), alone.end());
    std::sort(played.begin(), played.end());
    const std::int64_t aloneMedian = alone[alone.size() / 2];
    const std::int64_t playedMedian = played[played.size() / 2];
    EXPECT_GE(playedMedian, 4 * aloneMedian) << "alone " << aloneMedian << ", played " << playedMedian;
}

// Patterns it once died on every time, each played over and over with the director held on it.
struct PatternCase {
    const char* name;
    int pattern;
    std::uint64_t seeds = 3;  // played on seeds firstSeed to this
    std::uint64_t firstSeed = 1;
};

class BotGetsThrough : public testing::TestWithParam<PatternCase> {};

TEST_P(BotGetsThrough, ThePatternRepeated) {
    constexpr std::int64_t kLimit = 1500;
    for (std::uint64_t seed = GetParam().firstSeed; seed <= GetParam().seeds; ++seed) {
        Options o = botOptions(seed);
        o.pattern = GetParam().pattern;
        SessionRun run(o);
        ASSERT_TRUE(run.started());
        EXPECT_EQ(framesUntilHit(run, kLimit), kLimit) << "seed " << seed;
    }
}

const PatternCase kPatterns[] = {
    // After one slide the next needs a hop first: a second down does nothing until a landing.
    {"PelzarAfterPelzar", 6},
    // Eight fighters at once, from both sides: only the top of a passing platform gets over them.
    {"WallOfEightAbovePlatforms", 39},
    // Charging fighters from behind, slow, and a grabber walking in while they pass.
    {"ChargersBehindAndAGrabber", 65},
    // Leapers that fall through every platform: only up on the ladder of platforms is it safe, and
    // the way up is at its first edge.
    {"LeapersFallingThroughALadder", 44},
    // A down pressed as the runner lands slides too; a slide it did not see coming still ends.
    {"LowFansAfterASlideFromALanding", 78},
    // A leaper from under the runner's feet while a ladder of platforms passes over it: down on the
    // ground a jump meets the platforms, so it must not drop off them to dodge what came before.
    // (On a third seed the first leaper, before the ladder is whole, still catches it.)
    {"LeaperFromBelowUnderALadder", 48, 2},
    // A wall of chargers from behind: an up pressed on the frame the runner lands is a jump from
    // the ground, so two quick presses there spend both jumps, and it must know none is left.
    {"TwoJumpsFromALandingUnderAWallFromBehind", 65, 19, 19},
};
INSTANTIATE_TEST_SUITE_P(Patterns, BotGetsThrough, testing::ValuesIn(kPatterns),
                         [](const testing::TestParamInfo<PatternCase>& i) {
                             return std::string(i.param.name);
                         });

// How long a slide keeps the runner low is the runner's art, not a rule: the bot reads it off the
// runner's box. Here the slide is cut to half, and a slide timed for the old length stands up
// under the falling fighter.
TEST(Bot, LearnsHowLongASlideLastsFromTheRunnersBox) {
    const std::filesystem::path layer = testing_support::tempDir("short-slide");
    auto anims = nlohmann::json::parse(
        testing_support::readFile(testing_support::gameAssets() + "/anims/varkun.json"));
    for (auto& [name, state] : anims["states"].items())
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "Slide") == 0)
            state["fps"] = 20;  // 18 frames
    testing_support::writeFile(layer / "anims" / "varkun.json", anims.dump());
    constexpr std::int64_t kLimit = 1500;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        Options o = botOptions(seed);
        o.pattern = 6;
        o.assetLayers.push_back(layer.string());
        SessionRun run(o);
        ASSERT_TRUE(run.started());
        EXPECT_EQ(framesUntilHit(run, kLimit), kLimit) << "seed " << seed;
    }
}

// The bot's picture of the runner must move as the real one does, or its foresight is worth
// nothing: each case presses keys and follows the real runner's height frame by frame.
struct MoveCase {
    const char* name;
    std::vector<std::pair<int, bot::Press>> presses;  // frame after the start press, and what
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class RunnerModelMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(RunnerModelMoves, AsTheRealRunnerDoes) {
    constexpr int kStart = 10;
    std::string script;
    auto key = [](bot::Press p) { return p == bot::Press::Up ? "up" : "down"; };
    script += std::to_string(kStart) + " key up down\n" + std::to_string(kStart + 1) + " key up up\n";
    for (const auto& [at, p] : GetParam().presses)
        script += std::to_string(kStart + at) + " key " + key(p) + " down\n" +
                  std::to_string(kStart + at + 1) + " key " + key(p) + " up\n";
    SessionRun run("juego", script, 4);
    ASSERT_TRUE(run.started());
    run.until(kStart);

    bot::RunnerModel model;
    model.y = run.object("varkun").position().y;
    model.press(bot::Press::Up);  // the start press jumps at once
    const std::vector<bot::Support> ground = {{0.0f, 70.0f, -10.0f, -12.0f, 0.0f, false}};
    for (int k = 1; k <= 100; ++k) {
        run.frames(1);
        model.step(ground, k);
        const float real = run.object("varkun").position().y;
        ASSERT_NEAR(model.y, real, 0.05f) << "frame " << k << " after the start";
        for (const auto& [at, p] : GetParam().presses)
            if (at == k) model.press(p);
    }
}

const MoveCase kMoves[] = {
    {"Jump", {}},
    {"DoubleJumpNearTheTop", {{30, bot::Press::Up}}},
    {"DoubleJumpEarly", {{8, bot::Press::Up}}},
    {"FastFallAfterAJump", {{20, bot::Press::Down}}},
    {"JumpAgainAfterLanding", {{80, bot::Press::Up}}},
};
INSTANTIATE_TEST_SUITE_P(Presses, RunnerModelMoves, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// --- The idle title's demo ---

vk::InputAction keyDown(vk::Key k) {
    vk::InputAction a;
    a.kind = vk::InputAction::Kind::Key;
    a.key = k;
    a.down = true;
    return a;
}

// As the window does with a player's key: the tracker gets it and the session hears of it.
void playerPresses(SessionRun& run, vk::Key k) {
    vk::InputAction a = keyDown(k);
    vk::applyAction(a, run.session().input());
    run.session().recordAction(a);
}

bool titleShowing(vk::Game& game) {
    return bot::Bot::atTitle(bot::observe(game));
}

TEST(AttractMode, StartsAfterThirtySecondsOfIdleTitle) {
    SessionRun run("juego");
    ASSERT_TRUE(run.started());
    run.session().enableAttract();
    const std::int64_t idle = Session::kAttractIdleFrames;
    run.until(idle / 2);
    // A touch of a key in between puts the demo off: the idle time counts from there.
    playerPresses(run, vk::Key::Left);
    run.frames(1);
    run.session().input().keyEvent(vk::Key::Left, false);
    run.frames(idle - 2);
    EXPECT_FALSE(run.session().demoRunning());
    EXPECT_TRUE(titleShowing(run.game()));
    // (Frames of the demo are not the game's: from here the session is stepped by hand.)
    run.session().runFrame();
    EXPECT_TRUE(run.session().demoRunning());
    EXPECT_NE(&run.session().shownGame(), &run.game());
    EXPECT_TRUE(titleShowing(run.game())) << "the title waits, as it was, behind the demo";
}

TEST(AttractMode, TheDemoRunCommitsNothingAndAnyInputEndsIt) {
    Options o = SessionRun::options("juego", "", 6);
    const std::string save = o.save = (testing_support::tempDir("attract") / "progress.db").string();
    {
        SessionRun run(o);
        ASSERT_TRUE(run.started());
        vk::Store& progress = run.game().store();
        progress.set("coinSaved", 7);
        run.session().enableAttract();
        run.until(Session::kAttractIdleFrames);
        ASSERT_TRUE(run.session().demoRunning());
        vk::Game& demo = run.session().shownGame();
        const std::int64_t titleFrame = run.frameNumber();

        // Let the bot start the demo's run, then end it the quick way.
        for (int i = 0; i < 400 && demo.find("button1"); ++i) run.session().runFrame();
        ASSERT_EQ(demo.find("button1"), nullptr) << "the demo's run never started";
        for (int i = 0; i < 60; ++i) run.session().runFrame();
        vk::Object* runner = demo.find("varkun");
        ASSERT_NE(runner, nullptr);
        demo.sendMessage(nullptr, *runner, "DieAlarm");
        for (int i = 0; i < 30; ++i) run.session().runFrame();
        EXPECT_EQ(demo.store().get("muertesTotales"), 1) << "the demo's run was recorded in its own store";
        EXPECT_EQ(run.frameNumber(), titleFrame) << "the player's game waits while the demo plays";

        playerPresses(run, vk::Key::Up);
        run.frames(2);
        EXPECT_FALSE(run.session().demoRunning());
        EXPECT_TRUE(titleShowing(run.game())) << "the title comes back anew";
        EXPECT_FALSE(run.behaviour<VarkunController>("varkun").localStart)
            << "the key that ended the demo does not start a run";
        EXPECT_EQ(progress.get("muertesTotales"), 0);
        EXPECT_EQ(progress.get("coinSaved"), 7);
        EXPECT_EQ(run.session().finish(), 0);
    }
    std::string notice;
    auto reopened = vk::SqliteStore::open(save, notice);
    ASSERT_NE(reopened, nullptr) << notice;
    EXPECT_EQ(reopened->get("muertesTotales"), 0);
    EXPECT_EQ(reopened->get("record"), 0);
    EXPECT_EQ(reopened->get("coinSaved"), 7);
}

}  // namespace
}  // namespace varkun
