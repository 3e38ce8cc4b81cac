#include "engine/sound/sound_source.hpp"

#include "engine/base/field_visitor.hpp"
#include "engine/core/game.hpp"
#include "engine/core/object.hpp"
#include "engine/data/assets.hpp"
#include "engine/base/audio_sink.hpp"

namespace vk {

void SoundSource::play() {
    Game& game = owner_->game();
    ClipLibrary& clips = game.assets().clips();
    if (clip.name.empty() || !clips.has(clip.name)) return;
    startedFrame_ = game.frameNumber();
    playingLength_ = clips.length(clip.name);
    playingLoop_ = loop;
    game.trace().sound(owner_->name, clip.name, false);
    if (!game.audio().hearsAnything()) return;  // headless: no clip is rendered
    // May still be empty: a long clip asked for before its slices are done (PendingAudio).
    if (const Pcm* pcm = clips.forPlay(clip.name)) game.audio().play(owner_->id(), *pcm, volume, loop);
}

void SoundSource::playOneShot(const ClipRef& c) {
    Game& game = owner_->game();
    ClipLibrary& clips = game.assets().clips();
    if (c.name.empty() || !clips.has(c.name)) return;
    game.trace().sound(owner_->name, c.name, true);
    if (!game.audio().hearsAnything()) return;
    if (const Pcm* pcm = clips.forPlay(c.name)) game.audio().oneShot(owner_->id(), *pcm, volume);
}

void SoundSource::stop() {
    if (startedFrame_ >= 0) owner_->game().audio().stop(owner_->id());
    startedFrame_ = -1;
}

double SoundSource::clipLength() const {
    if (clip.name.empty()) return 0.0;
    return owner_->game().assets().clips().length(clip.name);
}

bool SoundSource::isPlaying() const {
    if (startedFrame_ < 0 || playingLength_ <= 0.0) return false;
    if (playingLoop_) return true;
    // Frames, not a float clock: done at the first frame whose time reaches the clip's end.
    const auto elapsed = static_cast<double>(owner_->game().frameNumber() - startedFrame_);
    return elapsed * Game::kDeltaTime < playingLength_ - 1e-9;
}

void SoundSource::fields(FieldVisitor& v) {
    v("clip", clip);
    v("volume", volume, between(0.0, 1.0));
    v("loop", loop);
    v("playOnStart", playOnStart);
}

}  // namespace vk
