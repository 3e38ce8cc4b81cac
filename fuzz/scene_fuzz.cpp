// Scene and template JSON: the input is a scene file, optionally followed by a "%%" line and a
// template file. Both go into a scratch assets folder beside small valid sheets, a font, animation
// sets and sounds, so references can resolve. The sheets, sets and clips are loaded once; each
// input reads the scenes and templates again over them (Assets::reloadObjects), which must report
// errors or load. A scene that loads is built into a Game that runs a second of frames with some
// input.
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
#include "engine/input/input.hpp"
#include "engine/store/store.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/register.hpp"

namespace fs = std::filesystem;

namespace {

// A sheet with the same frames, colours and settings, but only the first row of each frame:
// every picture name resolves while a load stays quick.
std::string standIn(const std::string& sheet) {
    std::string out;
    std::size_t from = 0;
    bool inFrame = false, rowTaken = false;
    while (from < sheet.size()) {
        std::size_t end = sheet.find('\n', from);
        if (end == std::string::npos) end = sheet.size();
        const std::string line = sheet.substr(from, end - from);
        from = end + 1;
        const bool row = inFrame && !line.empty() && line.find_first_of(" \t#") == std::string::npos;
        if (row) {
            if (!rowTaken) out += line + "\n";
            rowTaken = true;
            continue;
        }
        if (line.rfind('#', 0) == 0) continue;  // comments never close a frame
        inFrame = line.rfind("frame ", 0) == 0;
        rowTaken = false;
        out += line + "\n";
    }
    return out;
}

// The folder every input is loaded from: the game's templates, animation sets and clips, the test
// layer's, and stand-ins of every sheet. Only scenes/fuzz.json and templates/fuzzed.json change.
const fs::path& assetsFolder() {
    static const fs::path root = [] {
        const fs::path dir = fuzz::scratchFolder("scene") / "assets";
        for (const char* layer : {"assets", "tests/fixtures/layer"}) {
            for (const char* sub : {"templates", "anims", "sounds"}) {
                fs::create_directories(dir / sub);
                for (const char* ext : {".json", ".sfx", ".song"})
                    for (const auto& path : vk::listFiles(fuzz::sourcePath(layer) + "/" + sub, ext))
                        fs::copy(path, dir / sub / fs::path(path).filename(),
                                 fs::copy_options::overwrite_existing);
            }
            for (const char* sub : {"sprites", "fonts"})
                for (const auto& path : vk::listFiles(fuzz::sourcePath(layer) + "/" + sub, ".sheet")) {
                    std::string text;
                    vk::readTextFile(path, text);
                    fuzz::writeFile(dir / sub / fs::path(path).filename(), standIn(text));
                }
        }
        // The game's scenes, empty: what a behaviour loads by name resolves, so inputs using the
        // title menu or the intro still load and play.
        for (const char* scene :
             {"intro", "juego", "personaje", "vorla", "estadisticas", "kreditos", "Secreto"})
            fuzz::writeFile(dir / "scenes" / (std::string(scene) + ".json"), R"({"objects": []})");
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

// Replaces a file of the folder (which exists) with `text`.
void overwrite(const fs::path& path, const std::string& text) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// The media of the folder, loaded once over a scene that always loads: every input reuses them.
vk::Assets& loadedAssets() {
    static vk::Assets* assets = [] {
        auto* out = new vk::Assets();
        fuzz::writeFile(assetsFolder() / "scenes" / "fuzz.json", R"({"objects": [{"name": "x"}]})");
        std::vector<vk::AssetError> errors;
        if (!out->load(assetsFolder().string(), registry(), errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
            std::abort();
        }
        return out;
    }();
    return *assets;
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
    overwrite(root / "scenes" / "fuzz.json", parts[0]);
    std::error_code ec;
    if (parts.size() > 1)
        overwrite(root / "templates" / "fuzzed.json", parts[1]);
    else
        fs::remove(root / "templates" / "fuzzed.json", ec);

    vk::Assets& assets = loadedAssets();
    std::vector<vk::AssetError> errors;
    const bool ok = assets.reloadObjects(registry(), errors);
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
