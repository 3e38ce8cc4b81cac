#pragma once
// Passes plays on to another sink, holding those whose clip is still being rendered (its PCM is
// empty until the clip library fills it in place) until update() finds it filled. Without a
// target yet, everything is held.
#include <vector>

#include "engine/base/audio_sink.hpp"

namespace vk {

class PendingAudio final : public AudioSink {
public:
    void setTarget(AudioSink* target);
    // Sends on what has become ready since; called once a display refresh.
    void update();
    std::size_t held() const { return held_.size(); }
    // Whether a held play waits for this clip.
    bool holds(const Pcm& clip) const;

    void play(ObjectId source, const Pcm& clip, float volume, bool loop) override;
    void oneShot(ObjectId source, const Pcm& clip, float volume) override;
    void stop(ObjectId source) override;
    void stopAll() override;

private:
    struct Held {
        ObjectId source;
        const Pcm* clip;
        float volume;
        bool loop;
        bool oneShot;
    };
    void send(const Held& h);
    AudioSink* target_ = nullptr;
    std::vector<Held> held_;
};

}  // namespace vk
