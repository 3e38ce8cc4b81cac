#include "engine/platform/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace vk {
namespace {

// Drives a pacer with a fake clock: `ticks` refreshes `interval` seconds apart, each one with
// `jitter` seconds taken away or added in turn.
std::vector<int> run(FramePacer& pacer, double& clock, int ticks, double interval, double jitter = 0.0) {
    std::vector<int> due;
    for (int i = 0; i < ticks; ++i) {
        due.push_back(pacer.tick(clock));
        clock += interval + ((i % 2) == 0 ? -jitter : jitter);
    }
    return due;
}

int sum(const std::vector<int>& v) {
    return std::accumulate(v.begin(), v.end(), 0);
}

struct RefreshCase {
    std::string name;
    double hz;
    double jitter;
    int minPerTick, maxPerTick;
    friend void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }
};

class FramePacerRefresh : public ::testing::TestWithParam<RefreshCase> {};

// Over ten seconds of refreshes the simulation keeps 60 frames a second, whatever the display.
TEST_P(FramePacerRefresh, KeepsSixtyFramesASecond) {
    const RefreshCase& c = GetParam();
    FramePacer pacer;
    double clock = 100.0;
    const int ticks = static_cast<int>(std::lround(c.hz * 10.0));
    const std::vector<int> due = run(pacer, clock, ticks, 1.0 / c.hz, c.jitter);
    EXPECT_NEAR(sum(due), 600, 1);
    // The first tick is frame 1; after that each tick gets the same share of frames.
    EXPECT_EQ(due.front(), 1);
    for (size_t i = 1; i < due.size(); ++i) {
        ASSERT_GE(due[i], c.minPerTick) << "tick " << i;
        ASSERT_LE(due[i], c.maxPerTick) << "tick " << i;
    }
    EXPECT_EQ(pacer.droppedFrames(), 0);
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePacerRefresh,
                         ::testing::Values(RefreshCase{"steady60", 60.0, 0.0, 1, 1},
                                           // A 60 Hz display whose refreshes wobble must not
                                           // alternate between no frame and two.
                                           RefreshCase{"jittery60", 60.0, 0.0012, 1, 1},
                                           RefreshCase{"monitor144", 144.0, 0.0, 0, 1},
                                           RefreshCase{"monitor30", 30.0, 0.0, 2, 2},
                                           RefreshCase{"ntsc5994", 59.94, 0.0, 1, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(FramePacer, StallCatchesUpAFewFramesThenDropsTheRest) {
    FramePacer pacer;
    double clock = 5.0;
    run(pacer, clock, 60, 1.0 / 60.0);
    clock += 2.0;  // the process was stopped for two seconds
    EXPECT_EQ(pacer.tick(clock), FramePacer::kMaxFramesPerTick);
    EXPECT_GT(pacer.droppedFrames(), 100);
    // Straight back to one frame per refresh: no spiral of catch-up.
    clock += 1.0 / 60.0;
    const std::vector<int> after = run(pacer, clock, 30, 1.0 / 60.0);
    for (int d : after) EXPECT_EQ(d, 1);
}

TEST(FramePacer, ResetAfterPauseDoesNotCatchUp) {
    FramePacer pacer;
    double clock = 0.0;
    run(pacer, clock, 30, 1.0 / 60.0);
    pacer.reset();
    clock += 10.0;  // paused while minimised
    EXPECT_EQ(pacer.tick(clock), 1);
    clock += 1.0 / 60.0;
    EXPECT_EQ(pacer.tick(clock), 1);
    EXPECT_EQ(pacer.droppedFrames(), 0);
}

TEST(FramePacer, ClockSteppingBackRunsNothing) {
    FramePacer pacer;
    EXPECT_EQ(pacer.tick(10.0), 1);
    EXPECT_EQ(pacer.tick(9.0), 0);
    EXPECT_EQ(pacer.tick(9.0 + 1.0 / 60.0), 1);
}

TEST(FramePacer, UntilNextFrameCountsDownToADueFrame) {
    FramePacer pacer;
    EXPECT_EQ(pacer.untilNextFrame(0.0), 0.0);
    ASSERT_EQ(pacer.tick(1.0), 1);
    const double wait = pacer.untilNextFrame(1.0);
    EXPECT_GT(wait, 0.01);
    EXPECT_LE(wait, FramePacer::kStep);
    EXPECT_EQ(pacer.tick(1.0 + wait), 1);
}

}  // namespace
}  // namespace vk
