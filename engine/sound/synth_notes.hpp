#pragma once
// The words of a score's notes: lengths as exact beats, pitches, drum hits, names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound/synth.hpp"

namespace vk::synth {

Beats normalised(std::int64_t num, std::int64_t den);
// "3" or "3/8", as a message writes beats.
std::string beatsText(Beats b);

// A whole number of at most 9 characters (so that beats multiply without overflow).
bool parseCount(std::string_view s, std::int64_t& out);
// "3", "3/8" or "1.5".
bool parseRational(std::string_view s, Beats& out);
// "1/4" is a quarter note (one beat), "3/8" a dotted quarter, "1" a whole note, "2b" two beats;
// "1/2+1/8" ties lengths together.
bool parseLength(std::string_view s, Beats& out);
bool looksLikeLength(std::string_view token);
bool parseDrum(std::string_view s, Drum& out);
// The parts of a chord, "C4+E4+G4".
std::vector<std::string_view> splitPlus(std::string_view s);
// Letters, digits, _ or -.
bool validName(std::string_view s);

}  // namespace vk::synth
