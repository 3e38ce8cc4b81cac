// Assets read from layered folders: a later layer adds files and replaces same-named ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/scene_spec.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

// Checks what a load of several asset folders gives: each test writes throw-away folders, loads
// them in one call with the base folder first, then looks at the loaded assets or at the error
// texts. loadLayers does that load with an empty registry, so the scenes here carry no behaviours,
// and turns the errors into plain text.
std::vector<std::string> loadLayers(vk::Assets& assets, const std::vector<std::string>& roots) {
    vk::BehaviourRegistry registry;
    std::vector<vk::AssetError> errors;
    assets.load(roots, registry, errors);
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.describe());
    return out;
}

// A sheet of one white pixel called `picture`.
std::string sheet(const std::string& picture) {
    // The picture's name ends the frame line, and the single w below it is the whole picture: one
    // row of one pixel.
    std::string s = "ppu 1\ncolor w #ffffff\n\nframe ";
    s.append(picture).append("\nw\n");
    return s;
}

TEST(AssetLayers, ALaterLayerAddsFilesAndReplacesSameNamedOnes) {
    testing_support::TempAssets base, top;
    base.write("scenes/main.json", R"({"objects": [{"name": "fromBase"}]})");
    base.write("scenes/other.json", R"({"objects": [{"name": "kept"}]})");
    base.write("templates/thing.json", R"({"name": "baseThing"})");
    base.write("sprites/pics.sheet", sheet("basePicture"));
    top.write("scenes/main.json",
              R"({"objects": [{"name": "fromTop", "sprite": {"picture": "topPicture"}}]})");
    top.write("scenes/extra.json", R"({"objects": [{"name": "added"}]})");
    // The same path with another picture name, so the names in the atlas tell which copy was read.
    top.write("sprites/pics.sheet", sheet("topPicture"));

    vk::Assets assets;
    auto errors = loadLayers(assets, {base.path(), top.path()});
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(assets.sceneNames(), (std::vector<std::string>{"extra", "main", "other"}));
    ASSERT_NE(assets.scene("main"), nullptr);
    EXPECT_EQ(assets.scene("main")->objects.at(0).name, "fromTop");
    // This scene exists only in the base folder, so replacing main must leave it alone.
    EXPECT_EQ(assets.scene("other")->objects.at(0).name, "kept");
    ASSERT_NE(assets.templ("thing"), nullptr);
    EXPECT_EQ(assets.templ("thing")->name, "baseThing");
    // The replaced sheet is not read at all: its picture is gone.
    EXPECT_TRUE(assets.atlas().has("topPicture"));
    EXPECT_FALSE(assets.atlas().has("basePicture"));
    // The root stays the first folder given, even when a later one replaced its files.
    EXPECT_EQ(assets.root(), base.path());
}

TEST(AssetLayers, AMissingLayerIsNamed) {
    testing_support::TempAssets base;
    base.write("scenes/main.json", R"({"objects": []})");
    vk::Assets assets;
    // A path inside the base folder that nothing writes, so it cannot exist.
    const std::string missing = base.file("no-such-layer");
    auto errors = loadLayers(assets, {base.path(), missing});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(missing), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("does not exist"), std::string::npos) << errors[0];
}

}  // namespace
