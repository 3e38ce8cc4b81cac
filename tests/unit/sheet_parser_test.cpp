// A sheet added after the atlas has been overfilled by code.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/gfx/atlas.hpp"

namespace {

TEST(SheetParser, ASheetWithoutFramesIsNotBlamedForAnOverfullAtlas) {
    vk::Atlas atlas;
    atlas.addFrame("huge", vk::Atlas::kMaxFrameSide + 1, 1, {}, 16.0f);
    std::vector<vk::AssetError> errors;
    EXPECT_TRUE(atlas.addSheet("# colours only\ncolor a #ff0000\n", "empty.sheet", errors));
    EXPECT_TRUE(errors.empty());
    // One that brings frames is refused, naming the first that finds no place.
    EXPECT_FALSE(atlas.addSheet("color a #ff0000\nframe dot\na\n", "dot.sheet", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().place, "line 2");
}

}  // namespace
