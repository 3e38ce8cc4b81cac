// Scene and template JSON: the input is a scene file, optionally followed by a "%%" line and a
// template file. Both go into a scratch assets folder beside small valid sheets, a font, animation
// sets and sounds, so references can resolve; Assets::load must report errors or load. A scene
// that loads is built into a Game that runs a second of frames with some input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/gfx/font.hpp"
#include "engine/input/input.hpp"
#include "engine/store/store.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/register.hpp"

namespace fs = std::filesystem;

namespace {

// The folder every input is loaded from; only scenes/fuzz.json and templates/fuzzed.json change.
const fs::path& assetsFolder() {
    static const fs::path root = [] {
        const fs::path dir = fuzz::scratchFolder("scene") / "assets";
        const auto copy = [&](const std::string& from, const std::string& to) {
            fs::create_directories((dir / to).parent_path());
            fs::copy(fuzz::sourcePath(from), dir / to,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        };
        for (const char* sub : {"sprites", "anims", "sounds", "templates"})
            copy(std::string("tests/fixtures/run/") + sub, sub);
        // A font of plain blocks: texts need glyphs, and the real font would slow every load.
        std::string font = "ppu 7\npivot 0 0\ncolor X #FFFFFF\n";
        for (char32_t c : std::u32string(U" ?0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            font += "\nframe " + vk::glyphName(c) + "\nXX\nX.\nXX\n";
        fuzz::writeFile(dir / "fonts" / "font.sheet", font);
        copy("tests/fixtures/components/sprites/test.sheet", "sprites/test.sheet");
        copy("tests/fixtures/components/anims/lamp.json", "anims/lamp.json");
        copy("tests/fixtures/components/sounds/beep.sfx", "sounds/beep.sfx");
        fs::create_directories(dir / "scenes");
        return dir;
    }();
    return root;
}

const vk::BehaviourRegistry& registry() {
    static const vk::BehaviourRegistry* r = [] {
        auto* out = new vk::BehaviourRegistry();
        varkun::registerGameBehaviours(*out);
        return out;
    }();
    return *r;
}

// A second of play: the arrow keys and touches on both halves, at frames picked by the input.
void play(vk::Game& game, std::uint32_t pattern) {
    vk::InputTracker tracker;
    for (int frame = 1; frame <= 60; ++frame) {
        const std::uint32_t bits = (pattern >> (frame % 29)) & 0x7u;
        if (frame % 7 == 0) tracker.keyEvent(static_cast<vk::Key>(bits % vk::kKeyCount), true);
        if (frame % 7 == 3) tracker.keyEvent(static_cast<vk::Key>(bits % vk::kKeyCount), false);
        if (frame % 11 == 0)
            tracker.touchBegan(static_cast<std::int32_t>(bits), bits & 1 ? 1000.0f : 100.0f, 360.0f);
        if (frame % 11 == 4) tracker.touchEnded(static_cast<std::int32_t>(bits), 640.0f, 360.0f);
        game.frame(tracker.next());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::splitParts(data, size, 2);
    const fs::path& root = assetsFolder();
    fuzz::writeFile(root / "scenes" / "fuzz.json", parts[0]);
    std::error_code ec;
    if (parts.size() > 1)
        fuzz::writeFile(root / "templates" / "fuzzed.json", parts[1]);
    else
        fs::remove(root / "templates" / "fuzzed.json", ec);

    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    const bool ok = assets.load(root.string(), registry(), errors);
    if (ok != errors.empty()) {
        std::fprintf(stderr, "Assets::load said %s with %zu errors\n", ok ? "ok" : "failed", errors.size());
        std::abort();
    }
    static const bool verbose = std::getenv("VARKUN_FUZZ_VERBOSE") != nullptr;
    for (const auto& e : errors) {
        const std::string line = e.describe();
        if (verbose) std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (!ok || !assets.scene("fuzz")) return 0;

    vk::MemoryStore store;
    std::uint32_t pattern = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) pattern = (pattern ^ data[i]) * 16777619u;
    vk::GameServices services;
    services.assets = &assets;
    services.registry = &registry();
    services.store = &store;
    services.seed = pattern;
    vk::Game game(services);
    if (!game.start("fuzz")) std::abort();
    play(game, pattern);
    return 0;
}
