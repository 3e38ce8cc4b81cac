#include "engine/sound/pending_audio.hpp"

#include <algorithm>

namespace vk {

void PendingAudio::setTarget(AudioSink* target) {
    target_ = target;
    update();
}

void PendingAudio::send(const Held& h) {
    if (h.oneShot)
        target_->oneShot(h.source, *h.clip, h.volume);
    else
        target_->play(h.source, *h.clip, h.volume, h.loop);
}

void PendingAudio::update() {
    if (!target_ || held_.empty()) return;
    // In the order they were asked for, so a later play on a source still wins.
    std::vector<Held> waiting;
    for (const Held& h : held_) {
        if (h.clip->samples.empty())
            waiting.push_back(h);
        else
            send(h);
    }
    held_ = std::move(waiting);
}

bool PendingAudio::holds(const Pcm& clip) const {
    return std::any_of(held_.begin(), held_.end(), [&clip](const Held& h) { return h.clip == &clip; });
}

void PendingAudio::play(ObjectId source, const Pcm& clip, float volume, bool loop) {
    // A new play on a source replaces whatever it was still waiting to play.
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [source](const Held& h) { return h.source == source && !h.oneShot; }),
                held_.end());
    const Held h{source, &clip, volume, loop, false};
    if (target_ && !clip.samples.empty()) return send(h);
    // Whatever it played before goes quiet now, as it would with the clip ready.
    if (target_) target_->stop(source);
    held_.push_back(h);
}

void PendingAudio::oneShot(ObjectId source, const Pcm& clip, float volume) {
    const Held h{source, &clip, volume, false, true};
    if (target_ && !clip.samples.empty()) return send(h);
    held_.push_back(h);
}

void PendingAudio::stop(ObjectId source) {
    // One-shots play on top of the source and outlive its stop, held or not.
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [source](const Held& h) { return h.source == source && !h.oneShot; }),
                held_.end());
    if (target_) target_->stop(source);
}

void PendingAudio::stopAll() {
    held_.clear();
    if (target_) target_->stopAll();
}

}  // namespace vk
