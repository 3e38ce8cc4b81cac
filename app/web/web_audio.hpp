#pragma once
// The page's sound: every clip comes compressed beside the game and is decoded and played by the
// browser's own audio graph (web/page/sound.js), on the browser's audio thread, so no frame of
// the game can starve it. The game only says which clip, on which source, how loud.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/audio_sink.hpp"

namespace vk {
class ClipLibrary;
}

namespace varkun {

class WebAudio final : public vk::AudioSink {
public:
    // Hands the page the list of clips to fetch and decode, and tells the library that their
    // samples live in the browser. Before the session's first frame, which is when anything
    // first plays.
    void attach(vk::ClipLibrary& clips);

    void play(vk::ObjectId source, const vk::Pcm& clip, float volume, bool loop) override;
    void oneShot(vk::ObjectId source, const vk::Pcm& clip, float volume) override;
    void stop(vk::ObjectId source) override;
    void stopAll() override;

    void setMuted(bool muted);
    void setPaused(bool paused);

private:
    int indexOf(const vk::Pcm& clip) const;
    std::unordered_map<const vk::Pcm*, int> index_;
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace varkun
