#pragma once
#include <string>
#include <vector>

namespace vk {

// One problem found in an asset: the file, the place in it (JSON pointer or "line N"), and what
// was expected there.
struct AssetError {
    std::string file;
    std::string place;
    std::string message;
    std::string describe() const { return file + (place.empty() ? "" : ":" + place) + ": " + message; }
};

// One key or index as a JSON pointer token ("~" and "/" escaped).
inline std::string jsonPointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace vk
