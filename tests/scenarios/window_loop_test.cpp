// The window loop over a platform the test drives: pacing against the display, a paused window,
// the sound device opened after the first picture, clips rendered a slice between frames.
#include "app/window_loop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/data/assets.hpp"
#include "engine/platform/frame_pacer.hpp"
#include "engine/sound/clip_library.hpp"
#include "engine/sound/pending_audio.hpp"
#include "tests/support/fake_platform.hpp"
#include "tests/support/paths.hpp"
#include "tests/support/session_run.hpp"

namespace {

using testing_support::FakePlatform;

// A session in the fake window, as playWindowed makes one (without its sound cache).
struct LoopRun {
    FakePlatform platform;
    vk::PendingAudio audio;
    std::unique_ptr<varkun::Session> session;
    std::unique_ptr<varkun::WindowLoop> loop;

    explicit LoopRun(const std::string& scene, std::int64_t frames = 100000, const std::string& record = "",
                     bool slicing = false) {
        varkun::Options o = testing_support::SessionRun::options(scene);
        o.frames = frames;
        o.record = record;
        o.save = (testing_support::tempDir("save") / "progress.db").string();
        int code = 0;
        session = varkun::Session::create(o, &audio, code);
        if (!session) {
            ADD_FAILURE() << "the session did not start (exit code " << code << ")";
            return;
        }
        if (slicing) session->assets().clips().startSlicing(0.0, 8.0);
        loop = std::make_unique<varkun::WindowLoop>(*session, platform, audio);
    }
    ~LoopRun() { audio.setTarget(nullptr); }

    std::int64_t frame() const { return session->game().frameNumber(); }
    // Ticks `n` times (while the loop goes on); the simulation frames they ran.
    std::int64_t ticks(int n) {
        const std::int64_t before = frame();
        for (int i = 0; i < n && loop->tick(); ++i) {
        }
        return frame() - before;
    }
};

struct PacingCase {
    const char* name;
    bool vsync;
    double refresh;  // seconds a present waits, with vsync
    int ticks;
    int frames;  // simulation frames those ticks run
    int tolerance;
};

class WindowLoopPacing : public ::testing::TestWithParam<PacingCase> {};

// Frames follow real time whatever the display: one a refresh at 60 Hz, two at 30 Hz, one every
// other refresh at 120 Hz; without vsync the loop sleeps until the next frame is due.
TEST_P(WindowLoopPacing, RunsSixtyFramesASecondOnAnyDisplay) {
    const PacingCase& c = GetParam();
    LoopRun run("flat");
    ASSERT_TRUE(run.loop);
    run.platform.vsync = c.vsync;
    run.platform.refresh = c.refresh;
    run.ticks(2);  // the first picture, after which the pacer starts anew
    const double start = run.platform.clock;
    EXPECT_NEAR(static_cast<double>(run.ticks(c.ticks)), c.frames, c.tolerance);
    const double seconds = run.platform.clock - start;
    EXPECT_NEAR(seconds * 60.0, c.frames, c.tolerance + 1) << "frames did not follow the clock";
    if (c.vsync) {
        EXPECT_TRUE(run.platform.sleeps.empty()) << "a waiting present needs no sleep";
    } else {
        ASSERT_FALSE(run.platform.sleeps.empty());
        for (double s : run.platform.sleeps) EXPECT_LE(s, vk::FramePacer::kStep + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowLoopPacing,
                         ::testing::Values(PacingCase{"vsync_60", true, 1.0 / 60.0, 120, 120, 0},
                                           PacingCase{"vsync_30", true, 1.0 / 30.0, 60, 120, 1},
                                           PacingCase{"vsync_120", true, 1.0 / 120.0, 240, 120, 2},
                                           PacingCase{"no_vsync", false, 0.0, 120, 120, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sleeping in whole milliseconds wakes the loop a little before a frame is due: that tick has no
// new frame, and drawing the old one again would cost a whole picture for nothing.
TEST(WindowLoop, WithoutVsyncEachFrameIsDrawnOnce) {
    LoopRun run("flat");
    ASSERT_TRUE(run.loop);
    run.platform.vsync = false;
    run.platform.sleepGrain = 0.001;
    run.ticks(2);
    const int presents = run.platform.presents;
    const double start = run.platform.clock;
    const int frames = run.ticks(240);
    EXPECT_NEAR((run.platform.clock - start) * 60.0, frames, 2) << "frames did not follow the clock";
    EXPECT_LE(run.platform.presents - presents, frames)
        << "a tick without a new frame drew the last one again";
}

// After a stall (the machine busy, a window dragged) a few frames catch up, the rest are dropped.
TEST(WindowLoop, AStallCatchesUpAFewFramesAndDropsTheRest) {
    LoopRun run("flat");
    ASSERT_TRUE(run.loop);
    run.ticks(10);
    run.platform.clock += 1.0;
    EXPECT_EQ(run.ticks(1), vk::FramePacer::kMaxFramesPerTick);
    EXPECT_EQ(run.ticks(5), 5);
}

// An unfocused or minimised window runs no frames, holds its sound and sleeps until something
// happens, drawing its last picture again only when the window system lost it; focused again it
// goes on from where it stopped, without catching up the pause.
TEST(WindowLoop, APausedWindowRunsNothingAndGoesOnWhereItStopped) {
    LoopRun run("flat");
    ASSERT_TRUE(run.loop);
    run.ticks(10);
    FakePlatform& p = run.platform;
    const int presents = p.presents;

    p.focused = false;
    EXPECT_EQ(run.ticks(20), 0);
    EXPECT_EQ(p.presents, presents) << "a paused window redraws only when asked to";
    EXPECT_EQ(p.audioPauses, (std::vector<bool>{true}));
    ASSERT_EQ(p.waits.size(), 20u);
    for (double w : p.waits) EXPECT_GT(w, 0.0);
    p.exposed = true;
    run.ticks(1);
    EXPECT_EQ(p.presents, presents + 1) << "uncovered, the last picture is drawn again";
    p.minimized_ = true;
    p.exposed = true;
    run.ticks(3);
    EXPECT_EQ(p.presents, presents + 1) << "a minimised window draws nothing";

    p.minimized_ = false;
    p.focused = true;
    p.clock += 30.0;
    EXPECT_EQ(run.ticks(1), 1) << "the pause is not caught up";
    EXPECT_EQ(p.audioPauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(run.ticks(10), 10);
    EXPECT_EQ(p.audioOpens, 1);
}

// The slow sound device opens once the first picture is shown; what the first frames play waits
// for it in the game's sink and then reaches it in order.
TEST(WindowLoop, OpensTheSoundDeviceAfterTheFirstPicture) {
    LoopRun run("sound_players");
    ASSERT_TRUE(run.loop);
    bool heldAtFirstPresent = false;
    run.platform.onPresent = [&] {
        if (run.platform.presents == 1) heldAtFirstPresent = run.audio.held() > 0;
    };
    run.ticks(1);
    EXPECT_TRUE(heldAtFirstPresent) << "the first frame's plays wait for the device";
    EXPECT_EQ(run.platform.audioOpens, 1);
    EXPECT_EQ(run.platform.presentsBeforeAudio, 1);
    EXPECT_EQ(run.audio.held(), 0u);
    EXPECT_FALSE(run.platform.device.plays.empty());
    run.ticks(30);
    EXPECT_EQ(run.platform.audioOpens, 1);
}

// Long clips are rendered a slice after each picture, never before the first one; a play of one
// not yet rendered waits and starts once its slices are done; a paused window renders nothing.
TEST(WindowLoop, RendersClipsASliceBetweenFramesAndStartsAWaitingPlayWhenReady) {
    LoopRun run("juego", 100000, "", true);
    ASSERT_TRUE(run.loop);
    vk::ClipLibrary& clips = run.session->assets().clips();
    const std::size_t queued = clips.queued();
    ASSERT_GT(queued, 3u);
    std::size_t queuedAtFirstPresent = 0;
    run.platform.onPresent = [&] {
        if (run.platform.presents == 1) queuedAtFirstPresent = clips.queued();
    };
    run.ticks(1);
    EXPECT_GE(queuedAtFirstPresent, queued) << "a clip was rendered before the first picture";
    EXPECT_GT(clips.queued(), 0u) << "everything was rendered in one slice";
    ASSERT_GT(run.audio.held(), 0u) << "the run's ambience should wait for its slices";

    int ticks = 1;
    while (run.audio.held() > 0 && ticks < 600) {
        const std::size_t before = clips.queued();
        run.ticks(1);
        EXPECT_LE(clips.queued(), before);
        ++ticks;
    }
    EXPECT_EQ(run.audio.held(), 0u) << "the waiting play never started";
    ASSERT_FALSE(run.platform.device.plays.empty());
    bool playedRendered = true;
    for (const auto& play : run.platform.device.plays)
        playedRendered = playedRendered && !play.clip->samples.empty();
    EXPECT_TRUE(playedRendered) << "a play reached the device before its clip was rendered";

    if (clips.queued() > 0) {
        run.platform.focused = false;
        const std::size_t paused = clips.queued();
        run.ticks(10);
        EXPECT_EQ(clips.queued(), paused) << "a paused window rendered sound";
    }
}

// The loop ends, once, when the window closes or the frames asked for have run.
TEST(WindowLoop, EndsWhenTheWindowClosesOrTheFramesRunOut) {
    {
        LoopRun run("flat");
        ASSERT_TRUE(run.loop);
        run.ticks(5);
        run.platform.open = false;
        EXPECT_FALSE(run.loop->tick());
        EXPECT_TRUE(run.session->finished());
        EXPECT_EQ(run.loop->exitCode(), 0);
        EXPECT_FALSE(run.loop->tick());
    }
    {
        LoopRun run("flat", 30);
        ASSERT_TRUE(run.loop);
        EXPECT_EQ(run.ticks(1000), 30);
        EXPECT_FALSE(run.loop->tick());
        EXPECT_EQ(run.loop->exitCode(), 0);
    }
}

// The window's size is recorded when it changes, so a recording replays at the size it was made.
TEST(WindowLoop, RecordsTheWindowSizeWhenItChanges) {
    const std::string record = testing_support::tempPath("record.txt").string();
    {
        LoopRun run("flat", 100000, record);
        ASSERT_TRUE(run.loop);
        run.ticks(5);
        run.platform.width = 1920;
        run.platform.height = 1080;
        run.ticks(5);
        vk::InputAction up;
        up.kind = vk::InputAction::Kind::Key;
        up.key = vk::Key::Up;
        up.down = true;
        run.platform.pending.push_back(up);
        run.ticks(2);
        run.platform.open = false;
        run.loop->tick();
    }
    const std::string recorded = testing_support::readFile(record);
    auto count = [&](const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = recorded.find(needle); at != std::string::npos;
             at = recorded.find(needle, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("screen 1280 720"), 1u) << recorded;
    EXPECT_EQ(count("screen 1920 1080"), 1u) << recorded;
    EXPECT_EQ(count("key up down"), 1u) << recorded;
}

// The game's copy of the atlas goes once the window's texture holds all of it, not before.
TEST(WindowLoop, FreesTheAtlasCopyOnceTheTextureHoldsIt) {
    LoopRun run("flat");
    ASSERT_TRUE(run.loop);
    run.loop->releaseAtlasOnceUploaded();
    run.platform.uploaded = false;
    run.ticks(5);
    EXPECT_FALSE(run.session->assets().atlas().pixelsReleased());
    run.platform.uploaded = true;
    run.ticks(1);
    EXPECT_TRUE(run.session->assets().atlas().pixelsReleased());
}

}  // namespace
