// Animation sets: the input is one assets/anims/NAME.json. It is parsed and its frames checked
// against the test layer's sheet and the game's effects sheet; a set that loads plays each of its states for
// a few seconds on an object with a sprite.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/core/game.hpp"
#include "engine/core/object.hpp"
#include "engine/data/assets.hpp"
#include "engine/gfx/anim_set.hpp"
#include "engine/gfx/anim_set_loader.hpp"
#include "engine/gfx/atlas.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

// Aborting is how a broken rule reaches the fuzzer: libFuzzer counts it as a crash and keeps the
// input, while a plain return means the input passed.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "anim fuzz: %s\n", what);
    std::abort();
}

// Built on the first call and never freed, so all inputs in the process share one packed atlas;
// treat it as read-only.
const vk::Atlas& atlas() {
    static const vk::Atlas* a = [] {
        auto* out = new vk::Atlas();
        std::vector<vk::AssetError> errors;
        for (const char* sheet :
             {"tests/fixtures/layer/sprites/test.sheet", "assets/sprites/effects.sheet"}) {
            std::string text;
            if (!vk::readTextFile(fuzz::sourcePath(sheet), text) || !out->addSheet(text, sheet, errors))
                fail("the fixture sheets do not load");
        }
        out->pack();
        return out;
    }();
    return *a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::asText(data, size);
    vk::AnimSet set;
    std::vector<vk::AssetError> errors;
    const bool ok = vk::parseAnimSet(text, "fuzz", "fuzz.json", set, errors);
    // Success must come with no errors and failure with at least one; the two flags differ exactly
    // when that rule breaks.
    if (ok != errors.empty()) fail("parseAnimSet's result disagrees with its errors");
    if (!ok) return 0;
    if (!vk::checkAnimFrames(set, "fuzz.json", atlas(), errors)) return 0;

    vk::Game game{vk::GameServices{}};
    vk::Object& object = game.createObject("animated", {});
    object.sprite = std::make_unique<vk::Sprite>(object.componentOwner());
    object.animator =
        std::make_unique<vk::Animator>(object.componentOwner(), object.sprite, object.colliders);
    // The animator gets a pointer to the local set, which is declared before the game and so is
    // destroyed after it.
    object.animator->bind(&set);
    // One animator plays the states in turn, so each play() after the first starts from wherever
    // the last state stopped.
    for (const auto& [name, state] : set.states) {
        object.animator->play(name);
        for (int frame = 0; frame < 180; ++frame) {
            object.animator->advance();
            const int index = object.animator->frameIndex();
            // Looked up by current() rather than by name, so the check still fits if advance() has
            // moved to another state.
            const vk::AnimState* now = set.find(object.animator->current());
            // With 4 frames, indexes 0 to 3 pass and 4 aborts; a state with no frames fails at any
            // index.
            if (!now || index < 0 || static_cast<std::size_t>(index) >= now->frames.size())
                fail("the animator shows a frame its state does not have");
            if (!atlas().has(object.sprite->picture())) fail("the sprite shows a picture no sheet has");
        }
    }
    return 0;
}
