#pragma once
// Where sound sources send their clips. The SDL backend plays them; headless drops them.
#include "engine/base/pcm.hpp"
#include "engine/base/types.hpp"

namespace vk {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Plays a clip on the source's own channel from the beginning, cutting what it played.
    virtual void play(ObjectId source, const Pcm& clip, float volume, bool loop) = 0;
    // Plays a clip once on top of whatever the source plays.
    virtual void oneShot(ObjectId source, const Pcm& clip, float volume) = 0;
    virtual void stop(ObjectId source) = 0;
    // Stops everything (a scene load).
    virtual void stopAll() = 0;
    // False for a sink that plays nothing, so clips need not be rendered for it.
    virtual bool hearsAnything() const { return true; }
};

class SilentAudio final : public AudioSink {
public:
    void play(ObjectId, const Pcm&, float, bool) override {}
    void oneShot(ObjectId, const Pcm&, float) override {}
    void stop(ObjectId) override {}
    void stopAll() override {}
    bool hearsAnything() const override { return false; }
};

}  // namespace vk
