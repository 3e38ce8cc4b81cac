/*
 * Places a score's notes on the sample grid, mixes drum hits and counts the samples a note costs.
 * Beats become sample positions in one function, which both the span of a pitched note and the
 * count for drums build on. Drum hits are added to whatever the mix already holds and draw from a
 * noise source the caller owns, so the order of hits affects the sound.
 */
#include "engine/sound/synth_voices.hpp"

#include <algorithm>
#include <cmath>

namespace vk::synth {

namespace {

// A short ramp to silence at the end of a hit, which the exponential tail never reaches.
double tailFade(std::size_t k, std::size_t length) {
    // Needs k below length, as the subtraction is unsigned. The factor falls from 1 at k = length
    // - fade to 1 / fade at the last sample.
    const std::size_t fade = static_cast<std::size_t>(0.004 * kRate);
    return k + fade >= length ? static_cast<double>(length - k) / static_cast<double>(fade) : 1.0;
}

}  // namespace

// Two beats at tempo 120 last 2 * 60 / 120 = 1 second, which is kRate samples. The tempo must not
// be zero.
std::size_t sampleAt(Beats b, double tempo) {
    return static_cast<std::size_t>(std::llround(b.value() * 60.0 / tempo * kRate));
}

double drumSeconds(Drum drum) {
    switch (drum) {
        case Drum::Kick:
            return 0.35;
        case Drum::Snare:
            return 0.22;
        case Drum::Hat:
            return 0.07;
        case Drum::OpenHat:
            return 0.35;
    }
    return 0.0;
}

NoteSpan noteSpan(const Tone& tone, const Note& note, double tempo, std::size_t total) {
    NoteSpan span;
    span.start = sampleAt(note.start, tempo);
    // The end is rounded from its own beat, not from a rounded length, so a note starting on that
    // beat gets the same sample.
    Beats endBeat = note.start;
    endBeat += note.length;
    span.gateEnd = sampleAt(endBeat, tempo);
    if (span.gateEnd <= span.start) {
        span.end = span.start;
        return span;
    }
    const double release = std::max(tone.env.release, kMinRelease);
    span.releaseCount = static_cast<std::size_t>(std::llround(release * kRate));
    // Only end is cut to total. A note starting past it gets an end before its start, which
    // samples() counts as 0.
    span.end = std::min(total, span.gateEnd + span.releaseCount);
    return span;
}

std::size_t renderDrum(Drum drum, std::vector<double>& mix, std::size_t start, double volume, Noise& noise) {
    const std::size_t length = static_cast<std::size_t>(drumSeconds(drum) * kRate);
    const std::size_t end = std::min(mix.size(), start + length);
    if (end <= start) return 0;
    double phase = 0.0;
    Filter bright(0.0, drum == Drum::Snare ? 1500.0 : 7000.0);
    Filter click(3000.0, 0.0);
    for (std::size_t s = start; s < end; ++s) {
        const std::size_t k = s - start;
        const double t = static_cast<double>(k) / kRate;
        double x = 0.0;
        switch (drum) {
            case Drum::Kick: {
                // A sine whose pitch drops fast, with a short noise click on top.
                const double freq = 48.0 + 112.0 * std::exp(-t / 0.025);
                x = std::sin(kTwoPi * phase) * std::exp(-t / 0.09) +
                    click.apply(noise.next()) * std::exp(-t / 0.004) * 0.5;
                // The pitch moves, so phase is summed in cycles: the step uses 160 Hz at t = 0 and
                // about 89 Hz at 0.025 s.
                phase += freq / kRate;
                phase -= std::floor(phase);
                break;
            }
            case Drum::Snare: {
                // A triangle wave: phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
                const double body = 1.0 - 4.0 * std::abs(phase - 0.5);
                x = bright.apply(noise.next()) * std::exp(-t / 0.05) * 0.9 +
                    body * std::exp(-t / 0.03) * 0.45;
                phase += 185.0 / kRate;
                phase -= std::floor(phase);
                break;
            }
            case Drum::Hat:
                x = bright.apply(noise.next()) * std::exp(-t / 0.012) * 0.6;
                break;
            case Drum::OpenHat:
                x = bright.apply(noise.next()) * std::exp(-t / 0.09) * 0.5;
                break;
        }
        mix[s] += x * volume * tailFade(k, length);
    }
    return (end - start) * kDrumWork;
}

std::size_t renderedSamples(const ClipDescription& clip, const Voice& voice, const Note& note,
                            std::size_t total) {
    if (voice.drums) {
        const std::size_t start = sampleAt(note.start, clip.tempo);
        std::size_t sum = 0;
        for (Drum d : note.drums) {
            // Cut to whole samples and to the clip's end just as renderDrum does, so both agree on
            // a hit's length.
            const std::size_t end = std::min(total, start + static_cast<std::size_t>(drumSeconds(d) * kRate));
            sum += end > start ? end - start : 0;
        }
        return sum;
    }
    // Vibrato (a sine and a power of two each sample) costs about as much again as the tone.
    const std::size_t weight = voice.tone.vibratoDepth > 0.0 && voice.tone.vibratoRate > 0.0 ? 2 : 1;
    return noteSpan(voice.tone, note, clip.tempo, total).samples() * note.freqs.size() * weight;
}

}  // namespace vk::synth
