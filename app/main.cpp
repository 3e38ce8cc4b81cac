// The varkun executable: the command line, then a window or a headless run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/asset_folders.hpp"
#include "app/options.hpp"
#include "app/windowed.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "game/register.hpp"

namespace varkun {

namespace {

// Loads the folders a launch would, without making a session: 0 when they load, 2 with the errors
// on stderr.
int checkAssets(const Options& options) {
    vk::BehaviourRegistry registry;
    // The registry is filled before load, which takes it together with the folders.
    registerGameBehaviours(registry);
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    const auto roots = assetRoots(options);
    const std::string where = describeRoots(roots);
    if (assets.load(roots, registry, errors)) {
        std::printf("assets ok: %s (%zu scenes)\n", where.c_str(), assets.sceneNames().size());
        return 0;
    }
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
    std::fprintf(stderr, "%zu asset error(s) in %s\n", errors.size(), where.c_str());
    return 2;
}

}  // namespace
}  // namespace varkun

int main(int argc, char** argv) {
    using namespace varkun;
    // Leaves out argv[0], so the parser sees just the arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    bool help = false, version = false;
    std::string error;
    // Parsing ends before the flags are looked at, so a bad argument anywhere wins over --help and
    // --version.
    if (!parseOptions(args, options, help, version, error)) {
        std::fprintf(stderr, "varkun: %s\n%s", error.c_str(), usage());
        return 2;
    }
    if (help) {
        std::printf("%s", usage());
        return 0;
    }
    if (version) {
        std::printf("varkun %s\n", VARKUN_VERSION);
        return 0;
    }
    // --check-assets reads every sheet itself: it checks the files, not what a start kept of them.
    if (options.checkAssets) return checkAssets(options);
    // Both kinds of run get this folder: the session copies the options and hands it to its asset
    // loader.
    options.atlasCache = VARKUN_ATLAS_CACHE;
    return options.headless ? playHeadless(options) : playWindowed(options);
}
