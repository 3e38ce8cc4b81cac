/*
 * Renders a clip to 16-bit samples in slices, so that a caller can spread the work over many
 * calls. ClipRender::step spends its budget on the phases in order: zero the mix, add the layers
 * or notes to it, convert it to PCM. A phase function does one piece, leaves its place in State
 * and returns the cost, which step takes off the budget. finish runs what is left and hands over
 * the samples.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/sound/synth.hpp"
#include "engine/sound/synth_signal.hpp"
#include "engine/sound/synth_voices.hpp"

namespace vk {

using namespace synth;

struct ClipRender::State {
    // A reference, so the clip must outlive the render and keep its layers, voices and notes
    // unchanged, as the positions below index into them.
    const ClipDescription& clip;
    std::vector<double> mix;  // zeroed a slice at a time: a long score's is tens of megabytes
    const std::size_t total;
    enum class Phase { Clear, Mix, Convert, Done } phase = Phase::Clear;
    // Where the mix has got to: an effect's layer, or a score's voice, note and pitch.
    std::size_t layer = 0, voice = 0, note = 0, pitch = 0;
    std::optional<LayerRun> layerRun;
    // One noise stream for each voice, handed from note to note, so the result depends on mixing
    // them in order.
    std::optional<Noise> voiceNoise;
    std::optional<NoteRun> noteRun;
    std::size_t converted = 0, fade = 0;
    Pcm pcm;

    // With the room reserved here, the inserts in clear never move the samples.
    explicit State(const ClipDescription& c) : clip(c), total(c.sampleCount()) { mix.reserve(total); }

    // Each returns the work it did (at least 1, so that every call moves on).
    std::size_t clear(std::size_t left) {
        const std::size_t n = std::min(left, total - mix.size());
        mix.insert(mix.end(), n, 0.0);
        if (mix.size() == total) phase = Phase::Mix;
        return std::max<std::size_t>(n, 1);
    }

    std::size_t mixEffect(std::size_t left) {
        if (!layerRun) {
            if (layer >= clip.layers.size()) {
                phase = Phase::Convert;
                return 1;
            }
            layerRun.emplace(clip.layers[layer], layer, mix.size());
        }
        const std::size_t made = layerRun->run(mix, left);
        if (layerRun->done()) {
            layerRun.reset();
            ++layer;
        }
        return std::max<std::size_t>(made, 1);
    }

    std::size_t mixScore(std::size_t left) {
        if (noteRun) {
            const std::size_t made = noteRun->run(mix, left, *voiceNoise);
            if (noteRun->done()) {
                noteRun.reset();
                ++pitch;
            }
            return std::max<std::size_t>(made, 1);
        }
        if (voice >= clip.voices.size()) {
            phase = Phase::Convert;
            return 1;
        }
        const Voice& v = clip.voices[voice];
        if (!voiceNoise) voiceNoise.emplace(seedFor(voice));
        if (note >= v.notes.size()) {
            ++voice;
            note = pitch = 0;
            voiceNoise.reset();
            return 1;
        }
        const Note& n = v.notes[note];
        if (v.drums) {
            const std::size_t start = sampleAt(n.start, clip.tempo);
            std::size_t made = 0;
            // Hits are mixed whole, so the work may exceed what was left of the slice.
            for (Drum d : n.drums) made += renderDrum(d, mix, start, v.tone.volume, *voiceNoise);
            ++note;
            return std::max<std::size_t>(made, 1);
        }
        // A rest has no pitches and leaves here, which also keeps the square root below from being
        // zero.
        if (pitch >= n.freqs.size()) {
            ++note;
            pitch = 0;
            return 1;
        }
        // A chord sounds about as loud as one of its notes.
        const double scale = v.tone.volume / std::sqrt(static_cast<double>(n.freqs.size()));
        noteRun.emplace(v, n, n.freqs[pitch], scale, clip.tempo, mix.size());
        if (noteRun->silent()) {
            noteRun.reset();
            ++pitch;
            return 1;
        }
        noteRun->begin(*voiceNoise);
        return 1;
    }

    std::size_t convert(std::size_t left) {
        if (converted == 0) {
            pcm.samples.resize(mix.size());
            // At most half the clip, so that the two ramps never overlap. With a fade of 4 in 10
            // samples, samples 0 to 3 are scaled by 0, 1/4, 1/2 and 3/4, and samples 6 to 9 by the
            // same in reverse.
            fade = std::min(static_cast<std::size_t>(kEdgeFade * kRate), mix.size() / 2);
        }
        const std::size_t from = converted, stop = sliceEnd(converted, mix.size(), left);
        for (std::size_t i = from; i < stop; ++i) {
            double y = softClip(mix[i]) * kClipLevel;
            if (i < fade) y *= static_cast<double>(i) / static_cast<double>(fade);
            if (i + fade >= mix.size() && fade > 0)
                y *= static_cast<double>(mix.size() - 1 - i) / static_cast<double>(fade);
            const long v = std::lround(y * 32767.0);
            pcm.samples[i] = static_cast<std::int16_t>(std::clamp(v, -32767L, 32767L));
        }
        converted = stop;
        if (converted >= mix.size()) {
            phase = Phase::Done;
            // Swapping with an empty vector gives the memory back, where clear() would keep the
            // capacity.
            std::vector<double>().swap(mix);
        }
        return std::max<std::size_t>(stop - from, 1);
    }
};

ClipRender::ClipRender(const ClipDescription& clip) : state_(std::make_unique<State>(clip)) {}
// Defined here because unique_ptr needs the complete State to delete it.
ClipRender::~ClipRender() = default;

std::size_t ClipRender::step(std::size_t work) {
    State& st = *state_;
    std::size_t left = work;
    while (left > 0 && st.phase != State::Phase::Done) {
        std::size_t made = 0;
        if (st.phase == State::Phase::Clear)
            made = st.clear(left);
        else if (st.phase == State::Phase::Convert)
            made = st.convert(left);
        else if (st.clip.kind == ClipDescription::Kind::Effect)
            made = st.mixEffect(left);
        else
            made = st.mixScore(left);
        // The min keeps the unsigned budget from wrapping: a hit that costs 900 with 400 left
        // brings it to 0.
        left -= std::min(made, left);
    }
    // Less than the work asked for means that the render is done.
    return work - left;
}

bool ClipRender::done() const {
    return state_->phase == State::Phase::Done;
}

Pcm ClipRender::finish() {
    step(std::numeric_limits<std::size_t>::max());
    // The samples are moved out, so they can be taken once.
    return std::move(state_->pcm);
}

Pcm render(const ClipDescription& clip) {
    return ClipRender(clip).finish();
}

}  // namespace vk
