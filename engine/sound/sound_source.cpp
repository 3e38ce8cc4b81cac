#include "engine/sound/sound_source.hpp"

#include "engine/base/audio_sink.hpp"
#include "engine/base/field_visitor.hpp"
#include "engine/base/trace.hpp"

namespace vk {

void SoundSource::play() {
    ComponentContext& context = *owner_.context;
    if (clip.name.empty() || !context.hasClip(clip.name)) return;
    startedFrame_ = context.frameNumber();
    playingLength_ = context.clipLength(clip.name);
    playingLoop_ = loop;
    context.trace().sound(*owner_.name, clip.name, false);
    if (!context.audio().hearsAnything()) return;  // headless: no clip is rendered
    // May still be empty: a long clip asked for before its slices are done (PendingAudio).
    if (const Pcm* pcm = context.clipForPlay(clip.name)) context.audio().play(owner_.id, *pcm, volume, loop);
}

void SoundSource::playOneShot(const ClipRef& c) {
    ComponentContext& context = *owner_.context;
    if (c.name.empty() || !context.hasClip(c.name)) return;
    context.trace().sound(*owner_.name, c.name, true);
    if (!context.audio().hearsAnything()) return;
    if (const Pcm* pcm = context.clipForPlay(c.name)) context.audio().oneShot(owner_.id, *pcm, volume);
}

void SoundSource::stop() {
    if (startedFrame_ >= 0) owner_.context->audio().stop(owner_.id);
    startedFrame_ = -1;
}

double SoundSource::clipLength() const {
    if (clip.name.empty()) return 0.0;
    return owner_.context->clipLength(clip.name);
}

bool SoundSource::isPlaying() const {
    if (startedFrame_ < 0 || playingLength_ <= 0.0) return false;
    if (playingLoop_) return true;
    // Frames, not a float clock: done at the first frame whose time reaches the clip's end.
    const auto elapsed = static_cast<double>(owner_.context->frameNumber() - startedFrame_);
    return elapsed * ComponentContext::kFrameSeconds < playingLength_ - 1e-9;
}

void SoundSource::fields(FieldVisitor& v) {
    v("clip", clip);
    v("volume", volume, between(0.0, 1.0));
    v("loop", loop);
    v("playOnStart", playOnStart);
}

}  // namespace vk
