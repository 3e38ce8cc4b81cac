#pragma once
// The keys an effect's block and a score's instrument share: a tone's wave and its numbers, each
// with the range it may take.
#include <string_view>

#include "engine/base/text_scanner.hpp"
#include "engine/sound/synth.hpp"
#include "engine/sound/synth_lines.hpp"

namespace vk::synth {

struct NumberKey {
    const char* name;
    text::Range<double> range;
    double& (*field)(Tone&);
};

const NumberKey* findNumberKey(std::string_view name);

bool parseWave(std::string_view s, Wave& out);

// Sets one key of a tone; false (with an error) when its value is not a number in its range.
bool setToneNumber(const NumberKey& k, std::string_view value, Tone& tone, int line, Errors& errors);

}  // namespace vk::synth
