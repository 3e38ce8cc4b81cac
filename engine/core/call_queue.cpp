/*
 * Keeps delayed calls in an unsorted list and hands them out one at a time, earliest due frame
 * first, with the running order number settling ties.
 */
#include "engine/core/call_queue.hpp"

#include <algorithm>
#include <cmath>

namespace vk {

std::int64_t CallQueue::dueFrame(std::int64_t frame, double frameSeconds, double seconds) {
    const double now = static_cast<double>(frame) * frameSeconds;
    // The slack absorbs rounding: from frame 10, 0.5 seconds at 60 frames a second gives 40, where
    // an error just above 40 would otherwise round up to 41.
    const double due = std::ceil((now + seconds - 1e-9) / frameSeconds - 1e-9);
    // A zero or negative delay falls due in the current frame.
    return std::max<std::int64_t>(frame, static_cast<std::int64_t>(due));
}

void CallQueue::add(std::int64_t dueFrame, ObjectId object, Behaviour& behaviour, std::string method) {
    calls_.push_back({dueFrame, nextOrder_++, object, &behaviour, std::move(method)});
}

std::optional<DelayedCall> CallQueue::takeDue(std::int64_t frame) {
    auto due = std::min_element(calls_.begin(), calls_.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.order < b.order;
    });
    if (due == calls_.end() || due->dueFrame > frame) return std::nullopt;
    DelayedCall c = std::move(*due);
    calls_.erase(due);
    return c;
}

void CallQueue::dropWhere(const std::function<bool(ObjectId)>& gone) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&gone](const DelayedCall& c) { return gone(c.object); }),
                 calls_.end());
}

}  // namespace vk
