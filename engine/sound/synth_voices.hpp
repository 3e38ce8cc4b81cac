#pragma once
// What the renderer mixes: an effect's layers, a score's pitches and drum hits, each a stretch of
// samples at a time, and what each costs.
#include <cstddef>
#include <vector>

#include "engine/sound/synth.hpp"
#include "engine/sound/synth_signal.hpp"

namespace vk::synth {

// One layer of an effect, rendered a stretch at a time.
struct LayerRun {
    const Tone& tone;
    const Envelope env;
    const double length;
    const std::size_t count;
    std::size_t s = 0;
    Noise noise;
    Oscillator osc;
    Filter filter;
    double slide = 0.0;

    LayerRun(const Tone& t, std::size_t index, std::size_t total)
        : tone(t),
          env(t.env),
          length(env.length()),
          count(std::min<std::size_t>(total, static_cast<std::size_t>(std::llround(length * kRate)))),
          noise(seedFor(index)),
          filter(t.lowpass, t.highpass) {
        osc.held = noise.next();
        slide = tone.freqEnd > 0.0 ? std::log(tone.freqEnd / tone.freq) / length : 0.0;
    }
    bool done() const { return s >= count; }
    // Renders up to `left` units of work; the work it did.
    std::size_t run(std::vector<double>& mix, std::size_t left) {
        osc.noise = &noise;
        const std::size_t work = toneWork(tone);
        const std::size_t from = s, stop = sliceEnd(s, count, std::max<std::size_t>(left / work, 1));
        for (; s < stop; ++s) {
            const double t = static_cast<double>(s) / kRate;
            double freq = tone.freq;
            if (slide != 0.0) freq *= std::exp(slide * t);
            freq *= vibratoFactor(tone, t);
            const double x = filter.apply(osc.step(tone.wave, freq, tone.duty));
            mix[s] += x * envelopeAt(env, t) * tone.volume;
        }
        return (s - from) * work;
    }
};

// The sample a beat of a score falls on.
std::size_t sampleAt(Beats b, double tempo);

// How long a hit rings, whatever its written length.
double drumSeconds(Drum drum);

// The samples a note's pitch sounds over: from its start through its release, cut at the end.
struct NoteSpan {
    std::size_t start = 0, gateEnd = 0, end = 0, releaseCount = 0;
    std::size_t samples() const { return end > start ? end - start : 0; }
};

NoteSpan noteSpan(const Tone& tone, const Note& note, double tempo, std::size_t total);

// A whole hit at once (at most a third of a second); the work it did.
std::size_t renderDrum(Drum drum, std::vector<double>& mix, std::size_t start, double volume, Noise& noise);

// One pitch of a score's note, rendered a stretch at a time. The voice's noise runs on through
// its notes in order, so a voice's notes are rendered one after another.
struct NoteRun {
    const Tone& tone;
    Envelope env;
    NoteSpan span;
    std::size_t gate = 0, s = 0;
    double gateLevel = 0.0, freq = 0.0, scale = 0.0;
    Oscillator osc;
    Filter filter;

    NoteRun(const Voice& voice, const Note& note, double f, double sc, double tempo, std::size_t total)
        : tone(voice.tone), env(tone.env), freq(f), scale(sc), filter(tone.lowpass, tone.highpass) {
        env.attack = std::max(env.attack, kMinAttack);
        env.hold = 1e9;  // held at sustain until the note ends
        span = noteSpan(tone, note, tempo, total);
        s = span.start;
        if (silent()) return;
        gate = span.gateEnd - span.start;
        gateLevel = envelopeAt(env, static_cast<double>(gate) / kRate);
    }
    bool silent() const { return span.gateEnd <= span.start; }
    // The first draw of the voice's noise, made only by a note that sounds.
    void begin(Noise& noise) { osc.held = noise.next(); }
    bool done() const { return s >= span.end; }
    std::size_t run(std::vector<double>& mix, std::size_t left, Noise& noise) {
        osc.noise = &noise;
        const std::size_t work = toneWork(tone);
        const std::size_t from = s, stop = sliceEnd(s, span.end, std::max<std::size_t>(left / work, 1));
        for (; s < stop; ++s) {
            const std::size_t k = s - span.start;
            const double t = static_cast<double>(k) / kRate;
            const double level = k < gate ? envelopeAt(env, t)
                                          : gateLevel * (1.0 - static_cast<double>(k - gate) /
                                                                   static_cast<double>(span.releaseCount));
            const double x = filter.apply(osc.step(tone.wave, freq * vibratoFactor(tone, t), tone.duty));
            mix[s] += x * level * scale;
        }
        return (s - from) * work;
    }
};

// The samples rendering makes for one note of a score, each pitch and hit counted.
std::size_t renderedSamples(const ClipDescription& clip, const Voice& voice, const Note& note,
                            std::size_t total);

}  // namespace vk::synth
