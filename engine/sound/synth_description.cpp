/*
 * Works out how long a clip lasts and what rendering it costs, from the parsed description alone.
 * The length in seconds comes first; the sample count is that length rounded to whole samples. The
 * cost caps each layer or note using that length, then sums them.
 */
#include <algorithm>
#include <cstddef>

#include "engine/sound/synth.hpp"
#include "engine/sound/synth_voices.hpp"

namespace vk {

using synth::kRate;
using synth::renderedSamples;

double ClipDescription::seconds() const {
    if (kind == Kind::Effect) return layers.empty() ? 0.0 : layers[0].env.length();
    if (tempo <= 0.0) return 0.0;
    Beats longest;
    for (const auto& v : voices)
        if (longest < v.total) longest = v.total;
    return longest.value() * 60.0 / tempo;
}

double ClipDescription::renderedSeconds() const {
    if (kind == Kind::Effect) {
        double sum = 0.0;
        // A layer outlasting the main block counts only up to the clip's end.
        for (const Tone& t : layers) sum += std::min(t.env.length(), seconds());
        return sum;
    }
    if (tempo <= 0.0) return 0.0;
    const std::size_t total = sampleCount();
    std::size_t sum = 0;
    for (const Voice& v : voices)
        for (const Note& n : v.notes) sum += renderedSamples(*this, v, n, total);
    return static_cast<double>(sum) / kRate;
}

std::size_t ClipDescription::sampleCount() const {
    return static_cast<std::size_t>(std::llround(seconds() * kRate));
}

}  // namespace vk
