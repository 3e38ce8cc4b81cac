/*
 * Turns the engine's sound calls into calls on the page's player, which knows clips by number
 * only. attach() must come first: it sends the clip list and fills the table from clip address to
 * number that play() and oneShot() look up. Stopping goes straight through, while mute and pause
 * cross to the page only on a change.
 */
#include "app/web/web_audio.hpp"

#include <emscripten.h>

#include <string>

#include "engine/sound/clip_library.hpp"

namespace varkun {

namespace {

// The page's side is web/page/sound.js (varkunSound); without it (a page of its own) the game
// stays silent.
// The page's JavaScript, kept as JavaScript.
// clang-format off
EM_JS(void, soundClips, (const char* names, const char* lengths), {
    if (self.varkunSound)
        varkunSound.clips(UTF8ToString(names).split('\n'), UTF8ToString(lengths).split('\n').map(Number));
});
EM_JS(void, soundPlay, (double source, int clip, float volume, int loop, int oneShot), {
    if (self.varkunSound) varkunSound.play(source, clip, volume, loop !== 0, oneShot !== 0);
});
EM_JS(void, soundStop, (double source), {
    if (self.varkunSound) varkunSound.stop(source);
});
EM_JS(void, soundStopAll, (), {
    if (self.varkunSound) varkunSound.stopAll();
});
EM_JS(void, soundMuted, (int muted), {
    if (self.varkunSound) varkunSound.setMuted(muted !== 0);
});
EM_JS(void, soundPaused, (int paused), {
    if (self.varkunSound) varkunSound.setPaused(paused !== 0);
});

// clang-format on

}  // namespace

void WebAudio::attach(vk::ClipLibrary& clips) {
    clips.leaveSamplesToPlayer();
    std::string names, lengths;
    int i = 0;
    for (const std::string& name : clips.names()) {
        // The number is the clip's position in both newline-separated lists, so all three must be
        // filled in the same order: the second name gets 1 and is the second line.
        index_[clips.forPlay(name)] = i++;
        if (!names.empty()) {
            names += '\n';
            lengths += '\n';
        }
        names += name;
        lengths += std::to_string(clips.length(name));
    }
    soundClips(names.c_str(), lengths.c_str());
}

// Looks up by address, not content, so a copy of a clip is unknown and gives -1.
int WebAudio::indexOf(const vk::Pcm& clip) const {
    auto it = index_.find(&clip);
    return it == index_.end() ? -1 : it->second;
}

void WebAudio::play(vk::ObjectId source, const vk::Pcm& clip, float volume, bool loop) {
    const int i = indexOf(clip);
    // An unknown clip still silences the source, so its previous sound does not play on in place
    // of the new one.
    if (i < 0) return stop(source);
    soundPlay(static_cast<double>(source), i, volume, loop ? 1 : 0, 0);
}

void WebAudio::oneShot(vk::ObjectId source, const vk::Pcm& clip, float volume) {
    const int i = indexOf(clip);
    // An unknown one-shot is dropped without touching what the source is playing.
    if (i >= 0) soundPlay(static_cast<double>(source), i, volume, 0, 1);
}

void WebAudio::stop(vk::ObjectId source) {
    soundStop(static_cast<double>(source));
}

void WebAudio::stopAll() {
    soundStopAll();
}

void WebAudio::setMuted(bool muted) {
    // The page's tick repeats the current state each time; without this check every frame would
    // make a call into JavaScript.
    if (muted == muted_) return;
    muted_ = muted;
    soundMuted(muted ? 1 : 0);
}

void WebAudio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    soundPaused(paused ? 1 : 0);
}

}  // namespace varkun
