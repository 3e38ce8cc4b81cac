/*
 * Cuts a description into numbered lines without comments or blanks, and splits a setting into key
 * and value. Each line keeps the scanner's number, so an error can still name its place after
 * blank lines are dropped.
 */
#include "engine/sound/synth_lines.hpp"

#include <string_view>

#include "engine/base/text_scanner.hpp"

namespace vk::synth {

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    text::Lines all(text);
    std::string_view line;
    while (all.next(line)) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || text::isGap(line[i - 1]))) {
                line = line.substr(0, i);
                break;
            }
        }
        line = text::trim(line);
        if (!line.empty()) lines.push_back({all.number(), std::string(line)});
    }
    return lines;
}

bool splitKeyValue(const std::string& text, KeyValue& out) {
    // Only the first '=' splits, so "a = b = c" gives the value "b = c".
    std::size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    out.key = std::string(text::trim(std::string_view(text).substr(0, eq)));
    out.value = std::string(text::trim(std::string_view(text).substr(eq + 1)));
    return true;
}

}  // namespace vk::synth
