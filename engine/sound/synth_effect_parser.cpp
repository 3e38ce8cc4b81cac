// Effects (.sfx): key = value lines for the main block, each "layer" line starting another tone
// over the same clip.
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/base/text_scanner.hpp"
#include "engine/sound/synth.hpp"
#include "engine/sound/synth_lines.hpp"
#include "engine/sound/synth_tone_keys.hpp"

namespace vk {

using namespace synth;

// Parses into a local clip and carries on after a bad line, so one pass gathers the errors of the
// whole text; `out` is written only when there were none.
bool parseEffect(const std::string& text, const std::string& file, ClipDescription& out,
                 std::vector<AssetError>& errors) {
    Errors err(file, errors);
    ClipDescription clip;
    clip.kind = ClipDescription::Kind::Effect;
    clip.layers.push_back(Tone{});
    // Runs parallel to clip.layers; the 0 stands for the main block, which the final loop skips.
    std::vector<int> layerLines{0};
    SeenKeys seen;
    Tone spare;  // where the keys of layers past the limit go
    bool tooManyLayers = false;
    bool tooLong = false;
    const std::vector<Line> lines = splitLines(text);
    // An empty file would otherwise pass as the default beep.
    if (lines.empty()) err.at(1, "empty description (expected key = value lines, such as wave = square)");
    for (const Line& line : lines) {
        if (line.text == "layer") {
            // Keys are tracked per block, so a layer may set again what the main block set.
            seen.clear();
            // The size includes the main block: with 8 layers it is 9, so the ninth "layer" line
            // is the first refused. Only that one is reported.
            if (tooManyLayers || clip.layers.size() > static_cast<std::size_t>(ClipLimits::kLayers)) {
                if (!tooManyLayers)
                    err.at(line.number, "an effect may have at most " + std::to_string(ClipLimits::kLayers) +
                                            " layers (each renders over the whole clip)");
                tooManyLayers = true;
                // Later keys still get checked, but land here instead of altering the last
                // accepted layer.
                spare = clip.layers.front();
                continue;
            }
            // The main block is final by now, since keys go to the newest tone. Each layer copies
            // it, not the layer before.
            clip.layers.push_back(clip.layers.front());  // a layer starts as a copy of the main block
            layerLines.push_back(line.number);
            continue;
        }
        KeyValue kv;
        if (!splitKeyValue(line.text, kv) || kv.key.empty()) {
            err.at(line.number, "expected key = value or layer, got " + text::quoted(line.text));
            continue;
        }
        if (!seen.first(kv.key, line.number, err)) continue;
        Tone& tone = tooManyLayers ? spare : clip.layers.back();
        if (kv.key == "wave") {
            if (!parseWave(kv.value, tone.wave))
                err.at(line.number, "unknown wave " + text::quoted(kv.value) +
                                        " (expected square, saw, triangle, sine or noise)");
        } else if (const NumberKey* k = findNumberKey(kv.key)) {
            // The main block's envelope is the clip's length; it is checked where it grows.
            if (setToneNumber(*k, kv.value, tone, line.number, err) && clip.layers.size() == 1 && !tooLong &&
                tone.env.length() > ClipLimits::kEffectSeconds + 1e-12) {
                // Reported at the line that crosses the limit, and once. With the default
                // envelope, attack = 6 gives 6.2 s and passes; decay = 5 then makes 11.1 s and is
                // reported here.
                err.at(line.number, "the effect lasts " + std::to_string(tone.env.length()) +
                                        " s (attack + decay + hold + release), more than the " +
                                        std::to_string(static_cast<int>(ClipLimits::kEffectSeconds)) +
                                        " s an effect may last");
                tooLong = true;
            }
        } else {
            err.at(line.number,
                   "unknown key " + text::quoted(kv.key) +
                       " (expected wave, freq, freqEnd, duty, attack, decay, sustain, hold, release, "
                       "vibratoDepth, vibratoRate, volume, lowpass, highpass or layer)");
        }
    }
    // Layers are compared only once all their keys are read, as an envelope is the sum of several.
    // One that sets no envelope key inherits the main block's length and passes; the 1e-12 absorbs
    // rounding in the sums.
    const double length = clip.layers.front().env.length();
    for (std::size_t i = 1; i < clip.layers.size(); ++i) {
        const double l = clip.layers[i].env.length();
        if (l > length + 1e-12)
            err.at(layerLines[i], "this layer lasts " + std::to_string(l) + " s, longer than the clip's " +
                                      std::to_string(length) +
                                      " s (attack + decay + hold + release of the main block)");
    }
    if (err.count() > 0) return false;
    out = std::move(clip);
    return true;
}

}  // namespace vk
