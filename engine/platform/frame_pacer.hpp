#pragma once
// Paces fixed 1/60 s simulation frames against real time: an accumulator that runs whole frames,
// catches up a few after a stall and then drops the rest rather than spiral.
#include <cstdint>

namespace vk {

class FramePacer {
public:
    static constexpr double kStep = 1.0 / 60.0;
    // After a stall, at most this many frames run in one tick; the rest of the backlog is dropped.
    static constexpr int kMaxFramesPerTick = 4;
    // A frame counts as due this much early, so that a 60 Hz display whose refreshes jitter around
    // 1/60 s runs one frame each refresh instead of alternating zero and two.
    static constexpr double kEarlySlack = 0.002;

    // Frames due at `now` (seconds on any monotonic clock). The first tick after construction or
    // reset() runs one frame at once.
    int tick(double now);
    // Forgets the time that passed (after a pause), so it is not caught up.
    void reset();
    // Seconds from `now` until the next frame is due (0 when one is due already).
    double untilNextFrame(double now) const;

    // Frames dropped after stalls, for timing reports.
    std::int64_t droppedFrames() const { return dropped_; }

private:
    bool started_ = false;
    double last_ = 0.0;
    double accumulator_ = 0.0;
    std::int64_t dropped_ = 0;
};

}  // namespace vk
