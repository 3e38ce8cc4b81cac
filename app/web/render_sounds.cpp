// Renders every clip of an assets folder into a sound cache folder, so the page reads the
// samples instead of synthesising them on the phone. Run under Node at build time:
//   node render_sounds.js ASSETS CACHE
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "game/register.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_sounds ASSETS CACHE\n");
        return 2;
    }
    vk::BehaviourRegistry registry;
    varkun::registerGameBehaviours(registry);
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    if (!assets.load(std::string(argv[1]), registry, errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
        return 2;
    }
    vk::ClipLibrary& clips = assets.clips();
    clips.setCacheFolder(argv[2]);
    clips.renderAll();
    std::printf("render_sounds: %zu clips in %s\n", clips.names().size(), argv[2]);
    return 0;
}
