/*
 * Turns a tone's textual keys and values into fields of a Tone. One table ties each numeric key to
 * its range and to a function returning a reference to its field, so lookup, range check and store
 * need no code per key. A caller gets an entry from findNumberKey, then hands it with the value's
 * text to setToneNumber; wave names go through parseWave instead.
 */
#include "engine/sound/synth_tone_keys.hpp"

#include <string>
#include <utility>

namespace vk::synth {

namespace {

// Limits attack, decay, hold and release one by one, not their sum.
constexpr double kMaxSeconds = ClipLimits::kEnvelopeSeconds;

const NumberKey kNumberKeys[] = {
    {"freq", {0.0, 20000.0, true}, [](Tone& t) -> double& { return t.freq; }},
    {"freqEnd", {0.0, 20000.0}, [](Tone& t) -> double& { return t.freqEnd; }},
    {"duty", {0.0, 1.0, true}, [](Tone& t) -> double& { return t.duty; }},
    {"attack", {0.0, kMaxSeconds}, [](Tone& t) -> double& { return t.env.attack; }},
    {"decay", {0.0, kMaxSeconds}, [](Tone& t) -> double& { return t.env.decay; }},
    {"sustain", {0.0, 1.0}, [](Tone& t) -> double& { return t.env.sustain; }},
    {"hold", {0.0, kMaxSeconds}, [](Tone& t) -> double& { return t.env.hold; }},
    {"release", {0.0, kMaxSeconds}, [](Tone& t) -> double& { return t.env.release; }},
    {"vibratoDepth", {0.0, 12.0}, [](Tone& t) -> double& { return t.vibratoDepth; }},
    {"vibratoRate", {0.0, 100.0}, [](Tone& t) -> double& { return t.vibratoRate; }},
    {"volume", {0.0, 1.0}, [](Tone& t) -> double& { return t.volume; }},
    {"lowpass", {0.0, 20000.0}, [](Tone& t) -> double& { return t.lowpass; }},
    {"highpass", {0.0, 20000.0}, [](Tone& t) -> double& { return t.highpass; }},
};

}  // namespace

// The pointer leads into the static table, so it stays valid and is not the caller's to free. An
// unknown name gives null, which must be ruled out before setToneNumber, as that takes a
// reference.
const NumberKey* findNumberKey(std::string_view name) {
    for (const auto& k : kNumberKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// The match is exact, and out keeps its old value when no name fits.
bool parseWave(std::string_view s, Wave& out) {
    static const std::pair<const char*, Wave> kWaves[] = {{"square", Wave::Square},
                                                          {"saw", Wave::Saw},
                                                          {"triangle", Wave::Triangle},
                                                          {"sine", Wave::Sine},
                                                          {"noise", Wave::Noise}};
    for (const auto& [name, wave] : kWaves)
        if (s == name) {
            out = wave;
            return true;
        }
    return false;
}

bool setToneNumber(const NumberKey& k, std::string_view value, Tone& tone, int line, Errors& errors) {
    const auto v = text::wholeNumber<double>(value);
    if (!v) {
        errors.at(line, std::string("expected a number for ") + k.name + ", got " + text::quoted(value));
        return false;
    }
    // Checked before the store, so a refused value leaves the tone as it was.
    if (!k.range.holds(*v)) {
        errors.at(line,
                  "expected a number " + k.range.text() + " for " + k.name + ", got " + text::quoted(value));
        return false;
    }
    k.field(tone) = *v;
    return true;
}

}  // namespace vk::synth
