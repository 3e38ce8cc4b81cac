#include "engine/platform/frame_pacer.hpp"

#include <algorithm>
#include <cmath>

namespace vk {

int FramePacer::tick(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        accumulator_ = kStep;
    } else {
        // A clock that steps back counts as no time at all.
        accumulator_ += std::max(0.0, now - last_);
        last_ = now;
    }
    // The tiny epsilon keeps a wait of exactly untilNextFrame() from falling short by rounding.
    const double due = std::floor((accumulator_ + kEarlySlack) / kStep + 1e-9);
    if (due < 1.0) return 0;
    if (due > kMaxFramesPerTick) {
        dropped_ += static_cast<std::int64_t>(due) - kMaxFramesPerTick;
        accumulator_ = 0.0;
        return kMaxFramesPerTick;
    }
    const int frames = static_cast<int>(due);
    accumulator_ -= frames * kStep;
    return frames;
}

void FramePacer::reset() {
    started_ = false;
    accumulator_ = 0.0;
}

double FramePacer::untilNextFrame(double now) const {
    if (!started_) return 0.0;
    const double pending = accumulator_ + std::max(0.0, now - last_);
    return std::max(0.0, kStep - kEarlySlack - pending);
}

}  // namespace vk
