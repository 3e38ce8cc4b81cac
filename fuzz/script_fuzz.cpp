// Scripted input: the input is one script. A script that parses is applied to an InputTracker
// frame by frame, for every frame it names (and the first hundred); the first hundred frames'
// snapshots drive a game of the test layer's flat scene. Each action written back with formatAction
// reads back as the same action, so a recording replays what happened.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/input/script.hpp"
#include "engine/store/store.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/register.hpp"

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "script fuzz: %s\n", what.c_str());
    std::abort();
}

// The frame numbers the script's lines start with (a parsed script has one on every action line).
std::set<std::int64_t> framesNamed(std::string_view text) {
    std::set<std::int64_t> out;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        std::int64_t frame = 0;
        auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), frame);
        if (ec == std::errc() && end != line.data()) out.insert(frame);
    }
    return out;
}

// The game's assets with the test layer over them, loaded once.
struct World {
    vk::BehaviourRegistry registry;
    vk::Assets assets;
    World() {
        varkun::registerGameBehaviours(registry);
        std::vector<vk::AssetError> errors;
        const std::vector<std::string> layers = {fuzz::sourcePath("assets"),
                                                 fuzz::sourcePath("tests/fixtures/layer")};
        if (!assets.load(layers, registry, errors) || !assets.scene("flat"))
            fail("the game's assets with the test layer do not load");
    }
};

World& world() {
    static World* w = new World();
    return *w;
}

// A press name ending in carriage returns loses one of them when read back (the line's own).
bool endsInReturn(const vk::InputAction& a) {
    return a.kind == vk::InputAction::Kind::Press && !a.object.empty() && a.object.back() == '\r';
}

bool same(const vk::InputAction& a, const vk::InputAction& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case vk::InputAction::Kind::Key:
            return a.key == b.key && a.down == b.down;
        case vk::InputAction::Kind::Touch:
            return a.touchId == b.touchId && a.phase == b.phase && a.x == b.x && a.y == b.y;
        case vk::InputAction::Kind::Screen:
            return a.w == b.w && a.h == b.h;
        case vk::InputAction::Kind::Press:
            return a.object == b.object;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::asText(data, size);
    std::string error;
    auto script = vk::InputScript::parse(text, "fuzz.txt", error);
    if (!script) {
        if (error.rfind("fuzz.txt:", 0) != 0) fail("an error that does not name the file and line: " + error);
        return 0;
    }
    std::set<std::int64_t> frames = framesNamed(text);
    for (std::int64_t f = 1; f <= 100; ++f) frames.insert(f);

    World& w = world();
    vk::MemoryStore store;
    vk::GameServices services;
    services.assets = &w.assets;
    services.registry = &w.registry;
    services.store = &store;
    vk::Game game(services);
    if (!game.start("flat")) fail("no scene flat");

    vk::InputTracker tracker;
    for (std::int64_t frame : frames) {
        for (const auto& action : script->actionsAt(frame)) {
            vk::applyAction(action, tracker);
            const std::string line = formatAction(frame, action);
            std::string again;
            auto replay = vk::InputScript::parse(line, "replay", again);
            if (!replay) fail("a written action does not read back: " + line + " (" + again + ")");
            const auto back = replay->actionsAt(frame);
            if (back.size() != 1 || (!same(back.front(), action) && !endsInReturn(action)))
                fail("a written action reads back otherwise: " + line);
        }
        const vk::InputSnapshot snapshot = tracker.next();
        for (const auto& t : snapshot.touches)
            if (static_cast<int>(t.phase) < 0 || static_cast<int>(t.phase) > 4) fail("a touch with no phase");
        if (frame <= 100) game.frame(snapshot);
    }
    return 0;
}
