#pragma once
#include <cstdint>

#include "engine/base/component_context.hpp"
#include "engine/base/types.hpp"

namespace vk {

class FieldVisitor;

// One per object: a clip that can be played from the beginning, and one-shots on top.
class SoundSource {
public:
    explicit SoundSource(const ComponentOwner& owner) : owner_(owner) {}

    ClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnStart = false;

    void play();                         // restarts `clip`; traces "sound" mode "play"
    void playOneShot(const ClipRef& c);  // traces "sound" mode "oneshot"
    void stop();
    // Length of `clip` in seconds, exact (0 when there is no clip).
    double clipLength() const;
    // True while `clip`, started by play(), has not run its length (always while looping).
    bool isPlaying() const;

    void fields(FieldVisitor& v);

private:
    ComponentOwner owner_;
    std::int64_t startedFrame_ = -1;  // frame of the last play(), -1 when stopped or never played
    double playingLength_ = 0.0;      // length of the clip play() started
    bool playingLoop_ = false;
};

}  // namespace vk
