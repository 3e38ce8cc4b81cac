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

// A name as a message shows it: whole up to 64 bytes, else its start and its length, so a
// megabyte of name read from a file does not come back as a megabyte of message.
inline std::string shownName(const std::string& name) {
    constexpr std::size_t kShown = 64, kKept = 48;
    if (name.size() <= kShown) return name;
    std::size_t cut = kKept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return name.substr(0, cut) + "... (" + std::to_string(name.size()) + " bytes)";
}

// One key or index as a JSON pointer token ("~" and "/" escaped), long keys cut as shownName.
inline std::string jsonPointerToken(const std::string& key) {
    std::string out;
    for (char c : shownName(key)) {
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
