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

}  // namespace vk
