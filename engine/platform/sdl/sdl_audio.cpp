/*
 * Turns play requests into mixer channels and chunks. Channels below kOneShotPool are shared by
 * one-shots in turn; those above belong to sources, with sourceChannels_ and channelOwner_
 * recording the pairing in both directions, so they have to change together. chunkFor keeps one
 * chunk per clip address, either borrowing the clip's samples or holding a converted copy. A
 * clip's samples must therefore outlive its chunk, and forget() is called before they go.
 */
#include "engine/platform/sdl/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/platform/sdl/master_limiter.hpp"
#include "engine/platform/sdl/mixer_library.hpp"

namespace vk {

namespace {
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    // In our clips' own format (mono, 16-bit, 44.1 kHz), whatever the device's: SDL converts the
    // mixed stream as it goes, so a clip is played from its own samples, never held twice.
    if (!sdl::loadMixer()) return nullptr;
    // The first call allows no change of format, so SDL converts behind it. Only when that fails
    // is the plain open tried, which may settle on another rate, format or channel count; hence
    // the query below.
    if (sdl::mixer().Mix_OpenAudioDevice(Pcm::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0 &&
        sdl::mixer().Mix_OpenAudio(Pcm::kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        sdl::unloadMixer();  // no device: none of its libraries are kept
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (sdl::mixer().Mix_QuerySpec(&rate, &format, &channels) == 0) {
        sdl::mixer().Mix_CloseAudio();
        return nullptr;
    }
    audio->deviceRate_ = rate;
    audio->deviceFormat_ = format;
    audio->deviceChannels_ = channels;
    installMasterLimiter();
    audio->grow(kOneShotPool);
    return audio;
}

std::unique_ptr<SdlAudio> SdlAudio::openWithDriver(const char* driver) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto audio = open();
    if (!audio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio->ownsSubsystem_ = true;
    return audio;
}

SdlAudio::~SdlAudio() {
    // Channels are halted before their chunks are freed, and the chunks go before the device
    // closes, so the mixer is not left reading freed bytes.
    sdl::mixer().Mix_HaltChannel(-1);
    for (auto& [pcm, converted] : chunks_) sdl::mixer().Mix_FreeChunk(converted->chunk);
    chunks_.clear();
    sdl::mixer().Mix_CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::channelOf(ObjectId source) const {
    auto it = sourceChannels_.find(source);
    return it == sourceChannels_.end() ? -1 : it->second;
}

bool SdlAudio::playing(int channel) const {
    return channel >= 0 && sdl::mixer().Mix_Playing(channel) != 0;
}

bool SdlAudio::plays(const Pcm& clip) const {
    auto it = chunks_.find(&clip);
    if (it == chunks_.end() || it->second->chunk == nullptr) return false;
    // Mix_GetChunk still names the last chunk of a channel that has finished, so Mix_Playing is
    // needed too; a paused channel counts as playing.
    for (int ch = 0; ch < channels_; ++ch)
        if (sdl::mixer().Mix_Playing(ch) != 0 && sdl::mixer().Mix_GetChunk(ch) == it->second->chunk)
            return true;
    return false;
}

void SdlAudio::forget(const Pcm& clip) {
    auto it = chunks_.find(&clip);
    if (it == chunks_.end() || plays(clip)) return;
    if (it->second->chunk != nullptr) sdl::mixer().Mix_FreeChunk(it->second->chunk);
    chunks_.erase(it);
}

void SdlAudio::grow(int count) {
    if (count <= channels_) return;
    // The mixer's answer, not the requested count, is what is kept, and the owner table is sized
    // to match it.
    channels_ = sdl::mixer().Mix_AllocateChannels(count);
    channelOwner_.resize(static_cast<size_t>(channels_), 0);
}

Mix_Chunk* SdlAudio::chunkFor(const Pcm& clip) {
    auto& slot = chunks_[&clip];
    // Address and length must both match. A clip that could not be converted matches as well and
    // gives null again without another attempt.
    if (slot && slot->data == clip.samples.data() && slot->size == clip.samples.size()) return slot->chunk;
    if (slot) {
        // The clip changed under the same address: nothing may still play the old bytes.
        for (int ch = 0; ch < channels_; ++ch) {
            if (sdl::mixer().Mix_GetChunk(ch) == slot->chunk) sdl::mixer().Mix_HaltChannel(ch);
        }
        sdl::mixer().Mix_FreeChunk(slot->chunk);
    }
    slot = std::make_unique<Converted>();
    slot->data = clip.samples.data();
    slot->size = clip.samples.size();
    if (clip.samples.empty()) return nullptr;
    if (deviceRate_ == Pcm::kSampleRate && deviceFormat_ == AUDIO_S16SYS && deviceChannels_ == 1) {
        // The chunk borrows the clip's samples, which live as long as the game's clips do.
        slot->chunk = sdl::mixer().Mix_QuickLoad_RAW(
            reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip.samples.data())),
            static_cast<Uint32>(clip.samples.size() * sizeof(std::int16_t)));
        return slot->chunk;
    }

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, Pcm::kSampleRate, deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
        std::fprintf(stderr, "audio: cannot convert clips to the device format: %s\n", SDL_GetError());
        return nullptr;
    }
    const size_t inBytes = clip.samples.size() * sizeof(std::int16_t);
    // SDL converts in place and may need up to len_mult times the input on the way: 1,000 bytes
    // with a len_mult of 4 get 4,000. The buffer is cut to the real length afterwards.
    slot->bytes.resize(inBytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(slot->bytes.data(), clip.samples.data(), inBytes);
    cvt.buf = slot->bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        std::fprintf(stderr, "audio: cannot convert a clip: %s\n", SDL_GetError());
        return nullptr;
    }
    slot->bytes.resize(static_cast<size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len));
    // The chunk borrows the bytes; Mix_FreeChunk leaves them to us.
    slot->chunk = sdl::mixer().Mix_QuickLoad_RAW(slot->bytes.data(), static_cast<Uint32>(slot->bytes.size()));
    return slot->chunk;
}

int SdlAudio::sourceChannel(ObjectId source) {
    auto it = sourceChannels_.find(source);
    if (it != sourceChannels_.end()) return it->second;
    // Reuse a source channel that has gone quiet (its source may be long gone).
    int channel = -1;
    for (int ch = kOneShotPool; ch < channels_; ++ch) {
        const ObjectId owner = channelOwner_[static_cast<size_t>(ch)];
        if (owner == 0 || sdl::mixer().Mix_Playing(ch) == 0) {
            // The former owner loses its entry, or a later stop() for it would silence the new
            // source.
            if (owner != 0) sourceChannels_.erase(owner);
            channel = ch;
            break;
        }
    }
    // No quiet channel is left, so at least eight more are asked for and the first new one is
    // taken. From the pool's 16 the count goes to 24: the source gets channel 16, and 17 to 23
    // stay spare.
    if (channel < 0) {
        channel = channels_;
        grow(std::max(channels_ + 8, kOneShotPool + 8));
        if (channel >= channels_) return -1;
    }
    channelOwner_[static_cast<size_t>(channel)] = source;
    sourceChannels_[source] = channel;
    return channel;
}

int SdlAudio::freeOneShotChannel() {
    for (int i = 0; i < kOneShotPool; ++i) {
        // The search starts at nextOneShot_ and wraps: from 14, with 14 and 15 busy and 0 free, it
        // picks 0 and the next search starts at 1.
        const int ch = (nextOneShot_ + i) % kOneShotPool;
        if (sdl::mixer().Mix_Playing(ch) == 0) {
            nextOneShot_ = (ch + 1) % kOneShotPool;
            return ch;
        }
    }
    // All busy: cut the one started longest ago.
    const int ch = nextOneShot_;
    nextOneShot_ = (ch + 1) % kOneShotPool;
    return ch;
}

void SdlAudio::play(ObjectId source, const Pcm& clip, float volume, bool loop) {
    Mix_Chunk* chunk = chunkFor(clip);
    const int channel = sourceChannel(source);
    if (channel < 0) return;
    // Halted before the null check, so playing an empty clip still ends what the source was
    // playing.
    sdl::mixer().Mix_HaltChannel(channel);
    if (chunk == nullptr) return;
    sdl::mixer().Mix_Volume(channel, mixVolume(volume));
    sdl::mixer().Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudio::oneShot(ObjectId, const Pcm& clip, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (chunk == nullptr) return;
    const int channel = freeOneShotChannel();
    sdl::mixer().Mix_HaltChannel(channel);
    sdl::mixer().Mix_Volume(channel, mixVolume(volume));
    sdl::mixer().Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::stop(ObjectId source) {
    auto it = sourceChannels_.find(source);
    if (it == sourceChannels_.end()) return;
    sdl::mixer().Mix_HaltChannel(it->second);
    // Cleared along with the map entry, so that sourceChannel can hand the channel out again.
    channelOwner_[static_cast<size_t>(it->second)] = 0;
    sourceChannels_.erase(it);
}

void SdlAudio::stopAll() {
    sdl::mixer().Mix_HaltChannel(-1);
    sourceChannels_.clear();
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
}

void SdlAudio::setMuted(bool muted) {
    // Only the loudness changes: channels keep running while muted, so a loop is further along
    // when the sound returns.
    sdl::mixer().Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void SdlAudio::pause() {
    // Here -1 addresses all channels. Held ones still count as playing, so sourceChannel does not
    // take them for quiet.
    sdl::mixer().Mix_Pause(-1);
}

void SdlAudio::resume() {
    sdl::mixer().Mix_Resume(-1);
}

}  // namespace vk
