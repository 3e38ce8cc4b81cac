#include "game/audio/audio_music_scripter.hpp"

#include "engine/base/random.hpp"
#include "engine/input/input.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {
// Each clip is cut this long before its end, so the next one starts without a gap.
constexpr double kOverlap = 0.07;
// The ending waits this long after the death.
constexpr double kEndingDelay = 0.2;
constexpr std::int32_t kThemes = 3;
}  // namespace

void AudioMusicScripter::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("clipSub1", clipSub1);
    v("clipSub2", clipSub2);
    v("clipSub3", clipSub3);
    v("clipSub4", clipSub4);
    v("clipSub5", clipSub5);
    v("clipFu1", clipFu1);
    v("clipFu2", clipFu2);
    v("clipFu3", clipFu3);
    v("clipBridge1", clipBridge1);
    v("clipBridge2", clipBridge2);
    v("clipBridge3", clipBridge3);
    v("choosen", choosen);
    v("getStart", getStart);
    v("clip1", clip1);
    v("clip5", clip5);
}

void AudioMusicScripter::start() {
    varkun = find("varkun");
}

bool AudioMusicScripter::varkunDead() const {
    const VarkunController* v = run::varkunOf(*this, varkun);
    return v != nullptr && v->isDie;
}

double AudioMusicScripter::playTimed(const vk::ClipRef& clip) {
    playClip(clip);
    const vk::SoundSource* source = sound();
    return source ? source->clipLength() : 0.0;
}

// A clip no longer than the overlap (or none at all) would be due at once, again and again: the
// chain stops there instead.
void AudioMusicScripter::chain(const char* method, double length) {
    if (length > kOverlap) invoke(method, length - kOverlap);
}

void AudioMusicScripter::update() {
    if (!getStart) {
        const VarkunController* v = run::varkunOf(*this, varkun);
        if (input().keyHeld(vk::Key::Up) || (v != nullptr && v->localStart)) {
            getStart = true;
            choosen = random().range(0, kThemes);
        }
        return;  // the opening comes in the next frame
    }
    if (!clip1) {
        clip1 = true;
        switch (choosen) {
            case 0:
                chain("loopSubway", playTimed(clipSub1));
                break;
            case 1:
                chain("loopFu", playTimed(clipFu1));
                break;
            case 2:
                chain("loopBridge", playTimed(clipBridge1));
                break;
            default:
                break;
        }
    }
    if (varkunDead() && !clip5) {
        clip5 = true;
        switch (choosen) {
            case 0:
                invoke("SubwayEnd", kEndingDelay);
                break;
            case 1:
                invoke("FuEnd", kEndingDelay);
                break;
            case 2:
                invoke("BridgeEnd", kEndingDelay);
                break;
            default:
                break;
        }
    }
}

// A loop call that finds the character dead ends the chain; the ending takes over.
void AudioMusicScripter::loop(const vk::ClipRef& clip, const char* method) {
    if (varkunDead()) return;
    chain(method, playTimed(clip));
}

void AudioMusicScripter::loopSubway() {
    loop(clipSub3, "loopSubway");
}

void AudioMusicScripter::loopFu() {
    loop(clipFu2, "loopFu");
}

void AudioMusicScripter::loopBridge() {
    loop(clipBridge1, "loopBridge");
}

void AudioMusicScripter::SubwayEnd() {
    playTimed(clipSub5);
}

void AudioMusicScripter::FuEnd() {
    playTimed(clipFu3);
}

void AudioMusicScripter::BridgeEnd() {
    chain("BridgeEnd2", playTimed(clipBridge2));
}

void AudioMusicScripter::BridgeEnd2() {
    playTimed(clipBridge3);
}

vk::MethodTable AudioMusicScripter::methods() {
    using A = AudioMusicScripter;
    return {
        {"loopSubway", vk::method<&A::loopSubway>()}, {"loopFu", vk::method<&A::loopFu>()},
        {"loopBridge", vk::method<&A::loopBridge>()}, {"SubwayEnd", vk::method<&A::SubwayEnd>()},
        {"FuEnd", vk::method<&A::FuEnd>()},           {"BridgeEnd", vk::method<&A::BridgeEnd>()},
        {"BridgeEnd2", vk::method<&A::BridgeEnd2>()},
    };
}

}  // namespace varkun
