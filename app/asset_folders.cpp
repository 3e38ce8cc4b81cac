/*
 * Builds the ordered list of asset folders for a launch, one base folder and then the extra
 * layers, and joins such a list for messages.
 */
#include "app/asset_folders.hpp"

#include <cstdlib>

namespace varkun {

std::string defaultAssetsFolder() {
    // Set but empty counts as unset.
    if (const char* env = std::getenv("VARKUN_ASSETS"); env && *env) return env;
    return VARKUN_DEFAULT_ASSETS;
}

std::vector<std::string> assetRoots(const Options& options) {
    std::vector<std::string> roots{options.assets.empty() ? defaultAssetsFolder() : options.assets};
    roots.insert(roots.end(), options.assetLayers.begin(), options.assetLayers.end());
    return roots;
}

std::string describeRoots(const std::vector<std::string>& roots) {
    std::string out;
    for (const auto& r : roots) {
        if (!out.empty()) out += " + ";
        out += r;
    }
    return out;
}

}  // namespace varkun
