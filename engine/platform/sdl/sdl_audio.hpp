#pragma once
// Plays clips through SDL2_mixer: one channel per sound source, a pool for one-shots.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/audio_sink.hpp"

struct Mix_Chunk;

namespace vk {

class SdlAudio final : public AudioSink {
public:
    // Opens the audio device (SDL's audio subsystem must be up); nullptr when there is none.
    static std::unique_ptr<SdlAudio> open();
    // Brings up SDL's audio subsystem with the named driver ("dummy" plays into nothing, for
    // tests) and opens it; the subsystem goes down with the sink.
    static std::unique_ptr<SdlAudio> openWithDriver(const char* driver);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(ObjectId source, const Pcm& clip, float volume, bool loop) override;
    void oneShot(ObjectId source, const Pcm& clip, float volume) override;
    void stop(ObjectId source) override;
    void stopAll() override;

    void setMuted(bool muted);
    // Holds every channel where it is (window minimised or unfocused) and goes on after.
    void pause();
    void resume();

    int channelCount() const { return channels_; }
    // The channel a source plays on now (-1 when it has none), and whether it is sounding.
    int channelOf(ObjectId source) const;
    bool playing(int channel) const;
    // Whether any channel plays (or holds, paused) this clip.
    bool plays(const Pcm& clip) const;
    // Drops what was made for a clip nothing plays any more (before its samples go).
    void forget(const Pcm& clip);

private:
    SdlAudio() = default;
    struct Converted {
        const std::int16_t* data = nullptr;  // the Pcm's samples when converted, to notice a change
        size_t size = 0;
        std::vector<std::uint8_t>
            bytes;  // in the device's format when it is not ours; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const Pcm& clip);
    int sourceChannel(ObjectId source);
    int freeOneShotChannel();
    void grow(int count);

    static constexpr int kOneShotPool = 16;

    int deviceRate_ = 44100;
    std::uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 2;
    int channels_ = 0;
    int nextOneShot_ = 0;
    bool ownsSubsystem_ = false;
    std::unordered_map<const Pcm*, std::unique_ptr<Converted>> chunks_;
    std::unordered_map<ObjectId, int> sourceChannels_;
    std::vector<ObjectId> channelOwner_;  // source owning each channel past the pool, 0 when free
};

}  // namespace vk
