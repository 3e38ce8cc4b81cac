#pragma once
// The synth's signal pieces, per sample: noise, oscillators, filters, envelopes. Inline, as they
// run once a sample in the renderer's loops.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/sound/synth.hpp"

namespace vk::synth {

inline constexpr double kRate = Pcm::kSampleRate;
inline constexpr double kTwoPi = 6.283185307179586476925;
// Shortest ramps, so that a note or a clip never starts or stops with a click.
inline constexpr double kMinAttack = 0.002;
inline constexpr double kMinRelease = 0.004;
inline constexpr double kEdgeFade = 0.002;

// xorshift32 (Marsaglia): our own noise, the same on every compiler.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x6d2b79f5u) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state >> 8) * (2.0 / 16777215.0) - 1.0;
    }
};

inline std::uint32_t seedFor(std::size_t index) {
    return 0x9e3779b9u * static_cast<std::uint32_t>(index + 1) ^ 0x85ebca6bu;
}

struct Oscillator {
    double phase = 0.0;
    double held = 0.0;
    Noise* noise = nullptr;

    double step(Wave wave, double freq, double duty) {
        double v = 0.0;
        switch (wave) {
            case Wave::Square:
                // A pulse centred on zero: a narrow duty would otherwise carry its mean (2 duty - 1)
                // as a DC offset that eats the mix's headroom. What is heard stays the same.
                v = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
                break;
            case Wave::Saw:
                v = 2.0 * phase - 1.0;
                break;
            case Wave::Triangle:
                v = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Noise:
                v = held;
                break;
        }
        phase += freq / kRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (wave == Wave::Noise && noise) held = noise->next();
        }
        return v;
    }
};

inline double filterCoefficient(double cutoff) {
    return cutoff <= 0.0 ? 0.0 : 1.0 - std::exp(-kTwoPi * cutoff / kRate);
}

// One-pole low-pass and high-pass, enough to darken or thin a wave.
struct Filter {
    double lowA = 0.0;
    double highA = 0.0;
    double low = 0.0;
    double highLow = 0.0;
    Filter(double lowpass, double highpass)
        : lowA(filterCoefficient(lowpass)), highA(filterCoefficient(highpass)) {}
    double apply(double x) {
        if (lowA > 0.0) {
            low += lowA * (x - low);
            x = low;
        }
        if (highA > 0.0) {
            highLow += highA * (x - highLow);
            x -= highLow;
        }
        return x;
    }
};

// Attack, decay and hold of an envelope at time t (seconds from its start); release after.
inline double envelopeAt(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) return 1.0 + (e.sustain - 1.0) * t / e.decay;
    t -= e.decay;
    if (t < e.hold) return e.sustain;
    t -= e.hold;
    if (t < e.release) return e.sustain * (1.0 - t / e.release);
    return 0.0;
}

inline double vibratoFactor(const Tone& tone, double t) {
    if (tone.vibratoDepth <= 0.0 || tone.vibratoRate <= 0.0) return 1.0;
    return std::exp2(tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoRate * t));
}

// What a sample costs to render, in units of a plain tone's sample, so that slices of equal work
// take about equal time: filters and vibrato (a sine and a power of two) cost more, and so does a
// drum hit.
inline std::size_t toneWork(const Tone& tone) {
    const bool filtered = tone.lowpass > 0.0 || tone.highpass > 0.0;
    const bool vibrato = tone.vibratoDepth > 0.0 && tone.vibratoRate > 0.0;
    return 1 + (filtered ? 1 : 0) + (vibrato ? 3 : 0);
}
inline constexpr std::size_t kDrumWork = 4;

// How many samples of [from, end) a slice of `left` samples covers.
inline std::size_t sliceEnd(std::size_t from, std::size_t end, std::size_t left) {
    if (from >= end) return from;
    return end - from <= left ? end : from + left;
}

// Linear up to 0.8, then bends smoothly towards 1: loud mixes saturate instead of wrapping.
inline double softClip(double x) {
    constexpr double knee = 0.8;
    const double a = std::abs(x);
    if (a <= knee) return x;
    const double y = knee + (1.0 - knee) * std::tanh((a - knee) / (1.0 - knee));
    return x < 0.0 ? -y : y;
}

}  // namespace vk::synth
