// The run's music (three themes chained clip by clip, silent in the title state, an ending after
// death) and the frame-counted sound players.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/random.hpp"
#include "engine/sound/clip_library.hpp"
#include "game/audio/audio_music_scripter.hpp"
#include "game/audio/slower15.hpp"
#include "game/audio/slowsound15.hpp"
#include "game/audio/sound_slower.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using testing_support::eventsMatching;
using vk::Key;

struct Played {
    std::int64_t frame;
    std::string clip;
    bool operator==(const Played&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Played& p) {
    return os << p.clip << "@" << p.frame;
}

// The frame a call delayed by `seconds` in frame k runs in: the first k' with k' dt >= k dt + d.
std::int64_t dueFrame(std::int64_t k, double seconds) {
    const double dt = vk::Game::kDeltaTime;
    return static_cast<std::int64_t>(std::ceil((static_cast<double>(k) * dt + seconds - 1e-9) / dt - 1e-9));
}

constexpr double kOverlap = 0.07;
constexpr double kEndingDelay = 0.2;

// A run on flat ground with the music object of the run scene, and every event kept.
struct MusicRun : RunWorld {
    std::vector<nlohmann::json> log;

    explicit MusicRun(const std::string& scene = "music", std::uint64_t seed = 7,
                      const std::vector<std::string>& roots = fixtureRoot())
        : RunWorld(scene, seed, roots) {}

    AudioMusicScripter& music() {
        vk::Object* o = game->find("music");
        if (!o) throw std::runtime_error("no music");
        return *o->behaviour<AudioMusicScripter>();
    }
    std::int64_t now() const { return game->frameNumber(); }
    void step(int n = 1, const vk::InputSnapshot& in = {}) {
        for (int i = 0; i < n; ++i) {
            frame(in);
            for (auto& e : takeTrace()) log.push_back(std::move(e));
        }
    }
    void runTo(std::int64_t f) { step(static_cast<int>(f - now())); }
    double length(const std::string& clip) { return assets.clips().length(clip); }

    // The player starts the run; the music then plays `theme` (the draw is overridden before the
    // opening). The frame of the start signal.
    std::int64_t startTheme(std::int32_t theme) {
        step(3);
        varkun().localStart = true;
        step();
        EXPECT_TRUE(music().getStart);
        music().choosen = theme;
        return now();
    }
    // Ends the run between frames; the frame in which the music first sees the death.
    std::int64_t kill() {
        send("DieAlarm");
        return now() + 1;
    }
    std::vector<Played> plays(const std::string& obj = "music") const {
        std::vector<Played> out;
        for (const auto& e : eventsOf(log, "sound", obj))
            out.push_back({e["f"].get<std::int64_t>(), e["clip"]});
        return out;
    }
};

struct Theme {
    const char* name;
    std::int32_t choosen;
    const char* opening;
    const char* loop;
    std::vector<const char*> endings;  // played one after the other
};

void PrintTo(const Theme& t, std::ostream* os) {
    *os << t.name;
}

const Theme kThemes[] = {
    {"subway", 0, "subway1", "subway3", {"subway5"}},
    {"fu", 1, "fu1", "fu2", {"fu3"}},
    {"bridge", 2, "bridge1", "bridge1", {"bridge2", "bridge3"}},
};

class MusicTheme : public ::testing::TestWithParam<Theme> {};

// Opening the frame after the start, the loop chained twice 0.07 s before each clip's end, and
// after a death in the loop the ending 0.2 s later (theme 2: its second ending 0.07 s before the
// first one's end); the loop call after the death plays nothing.
TEST_P(MusicTheme, ChainsOpeningLoopAndEnding) {
    const Theme& t = GetParam();
    MusicRun w;
    const std::int64_t start = w.startTheme(t.choosen);
    std::vector<Played> want;
    const std::int64_t opening = start + 1;
    want.push_back({opening, t.opening});
    const std::int64_t loop1 = dueFrame(opening, w.length(t.opening) - kOverlap);
    want.push_back({loop1, t.loop});
    const std::int64_t loop2 = dueFrame(loop1, w.length(t.loop) - kOverlap);
    want.push_back({loop2, t.loop});
    w.runTo(loop2 + 30);
    const std::int64_t death = w.kill();
    std::int64_t ending = dueFrame(death, kEndingDelay);
    for (const char* clip : t.endings) {
        want.push_back({ending, clip});
        ending = dueFrame(ending, w.length(clip) - kOverlap);
    }
    // Past the next loop call, which finds the character dead.
    w.runTo(std::max(ending, dueFrame(loop2, w.length(t.loop) - kOverlap)) + 120);
    EXPECT_EQ(w.plays(), want);
    EXPECT_TRUE(w.music().clip5);
}

INSTANTIATE_TEST_SUITE_P(AllThemes, MusicTheme, ::testing::ValuesIn(kThemes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Music, DeathDuringTheOpeningCutsItWithTheEndingAndNoLoopFollows) {
    MusicRun w;
    const std::int64_t opening = w.startTheme(0) + 1;
    w.runTo(opening + 60);
    const std::int64_t death = w.kill();
    const std::int64_t loopCall = dueFrame(opening, w.length("subway1") - kOverlap);
    ASSERT_GT(loopCall, dueFrame(death, kEndingDelay));
    w.runTo(loopCall + 120);
    EXPECT_EQ(w.plays(),
              (std::vector<Played>{{opening, "subway1"}, {dueFrame(death, kEndingDelay), "subway5"}}));
    // The loop call still came, and did nothing.
    EXPECT_EQ(eventsMatching(w.log, {{"ev", "call"}, {"obj", "music"}, {"name", "loopSubway"}}).size(), 1u);
}

TEST(Music, AGrabKeepsTheLoopGoingUntilItKills) {
    MusicRun w;
    const std::int64_t opening = w.startTheme(1) + 1;
    const std::int64_t loop1 = dueFrame(opening, w.length("fu1") - kOverlap);
    // Grabbed a second before the loop comes due; the grab kills on its 136th held frame.
    w.runTo(loop1 - 60);
    w.send("GrabbedAlarm");
    std::int64_t death = 0;
    while (death == 0 && w.now() < loop1 + 200) {
        w.step();
        if (w.varkun().isDie) death = w.now();
    }
    ASSERT_GT(death, loop1);
    w.runTo(dueFrame(death, kEndingDelay) + 60);
    EXPECT_EQ(w.plays(), (std::vector<Played>{
                             {opening, "fu1"}, {loop1, "fu2"}, {dueFrame(death, kEndingDelay), "fu3"}}));
}

TEST(Music, TheEndingIsScheduledOnceWhateverFollows) {
    MusicRun w;
    const std::int64_t opening = w.startTheme(2) + 1;
    w.runTo(opening + 30);
    const std::int64_t death = w.kill();
    w.step(30);
    w.send("DieAlarm");  // a second blow after death changes nothing for the music
    w.step(400);
    EXPECT_EQ(eventsMatching(w.log, {{"ev", "invoke"}, {"obj", "music"}, {"name", "BridgeEnd"}}).size(), 1u);
    const auto plays = w.plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1], (Played{dueFrame(death, kEndingDelay), "bridge2"}));
}

// The real run scene: no music at all in the title state, however long it lasts; key "up" held
// from before the scene starts it, though the character waits for a press.
TEST(Music, SilentInTheTitleStateThenTheOpeningOneFrameAfterTheStart) {
    MusicRun w("juego", 7, {gameAssets()});
    w.step(600);
    EXPECT_TRUE(w.plays().empty());
    EXPECT_FALSE(w.music().getStart);
    EXPECT_TRUE(eventsOf(w.log, "invoke", "music").empty());

    w.step(1, keyHeld(Key::Up));
    const std::int64_t start = w.now();
    EXPECT_TRUE(w.music().getStart);
    EXPECT_FALSE(w.varkun().localStart);
    EXPECT_TRUE(w.plays().empty()) << "nothing plays in the frame of the start";
    const std::int32_t theme = w.music().choosen;
    ASSERT_GE(theme, 0);
    ASSERT_LT(theme, 3);
    w.step(1, keyHeld(Key::Up));
    const Theme& t = kThemes[theme];
    EXPECT_EQ(w.plays(), (std::vector<Played>{{start + 1, t.opening}}));
    const auto invokes = eventsOf(w.log, "invoke", "music");
    ASSERT_EQ(invokes.size(), 1u);
    EXPECT_NEAR(invokes[0]["delay"].get<double>(), w.length(t.opening) - kOverlap, 1e-9);
}

TEST(Music, EachThemeIsDrawnOverSeveralRuns) {
    // One scene, its start signal seen anew under each seed, as each new run scene would.
    MusicRun w;
    w.step(2);
    w.varkun().localStart = true;
    std::set<std::int32_t> drawn;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        w.music().getStart = false;
        w.game->random().reseed(seed);
        w.step();
        ASSERT_TRUE(w.music().getStart);
        drawn.insert(w.music().choosen);
    }
    EXPECT_EQ(drawn, (std::set<std::int32_t>{0, 1, 2}));
}

// The music's clips are cut 0.07 s before their end; each is written so that this point falls on
// a whole frame, where the next clip starts on its downbeat. The repeated pieces of the other
// players last exactly their repeat.
TEST(MusicClips, EveryChainedClipEndsOnAWholeFrameOfItsChain) {
    RunWorld w("music");
    const struct {
        const char* clip;
        double seconds;  // from its start to where the next clip starts
        double overlap;
    } cases[] = {
        {"subway1", 768 / 60.0, kOverlap},  {"subway3", 1536 / 60.0, kOverlap},
        {"fu1", 720 / 60.0, kOverlap},      {"fu2", 1440 / 60.0, kOverlap},
        {"bridge1", 2304 / 60.0, kOverlap}, {"bridge2", 288 / 60.0, kOverlap},
        {"intro1", 1140 / 60.0, 0.0},       {"intro2", 1395 / 60.0, 0.0},
        {"tuto2", 1400 / 60.0, 0.0},        {"ambience", 572 / 60.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        EXPECT_NEAR(w.assets.clips().length(c.clip) - c.overlap, c.seconds, 1e-9);
    }
    EXPECT_LE(w.assets.clips().length("tuto1"), 1059 / 60.0)
        << "the first lesson piece is over before the second";
}

// ---- the frame-counted players ----------------------------------------------------------------

// The first scene is built, and its behaviours start and first update, in the game's frame 1:
// their frame k (the k-th update) is the game's frame k.
constexpr std::int64_t kStartFrame = 1;

TEST(SoundPlayers, PlayOnTheirFrames) {
    MusicRun w("sound_players");
    w.step(4000);
    auto at = [](std::initializer_list<std::int64_t> frames, const char* clip) {
        std::vector<Played> out;
        for (std::int64_t k : frames) out.push_back({k == 0 ? kStartFrame : k, clip});  // 0: at start
        return out;
    };
    struct Case {
        const char* obj;
        std::vector<Played> want;
    };
    std::vector<Case> cases = {
        // At start, and again on its first update; then the second piece on 1140, 2535, 3930.
        {"intro",
         [&] {
             auto v = at({0, 1}, "intro1");
             for (auto p : at({1140, 2535, 3930}, "intro2")) v.push_back(p);
             return v;
         }()},
        // Its scene setting starts the first piece; the second comes on 1060, then every 1400.
        {"tuto",
         [&] {
             auto v = at({0}, "tuto1");
             for (auto p : at({1060, 2460, 3860}, "tuto2")) v.push_back(p);
             return v;
         }()},
        {"ambience", at({0, 572, 1144, 1716, 2288, 2860, 3432}, "ambience")},
        {"late14", at({14}, "bell")},
        {"late5", at({5}, "embers")},
        {"late36", at({36}, "bell")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obj);
        EXPECT_EQ(w.plays(c.obj), c.want);
    }
}

TEST(SoundPlayers, OneShotCountersKeepRisingAfterTheyPlay) {
    MusicRun w("sound_players");
    w.step(100);
    // 100 updates: slower15's counter began at 1, the others' at 0.
    EXPECT_EQ(w.game->find("late14")->behaviour<slower15>()->cont, 101);
    EXPECT_EQ(w.game->find("late5")->behaviour<slowsound15>()->lol, 100);
    EXPECT_EQ(w.game->find("late36")->behaviour<soundSlower>()->cont, 100);
}

}  // namespace
}  // namespace varkun::testing
