#pragma once
#include <string>
#include <vector>

#include "app/session.hpp"

namespace varkun {

// The game's own assets folder: $VARKUN_ASSETS, or the one this build came from.
std::string defaultAssetsFolder();
// The asset layers a launch reads, first to last: the --assets folders (the default folder when
// none is given).
std::vector<std::string> assetRoots(const Options& options);
// The layers as one line for messages.
std::string describeRoots(const std::vector<std::string>& roots);

}  // namespace varkun
