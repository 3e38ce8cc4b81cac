/*
 * Checks the drawing layer from art text to finished quads: sheet parsing and atlas packing, the
 * letterboxed camera, animation playback and its JSON files, the draw list, and the bitmap font.
 * The atlas is the base for the rest: a sheet is added, then packed, and only then are frame
 * positions and pixels read. Animator tests step simulation frames by hand and log events through
 * a fake context, so they can expect exact frame numbers. Tests of broken input compare the first
 * error's file, place and a piece of its message. Only the font tests read a file from the source
 * tree.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/core/game.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_drawing.hpp"
#include "engine/core/registry.hpp"
#include "engine/gfx/anim_set.hpp"
#include "engine/gfx/anim_set_loader.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/atlas.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/font.hpp"
#include "engine/gfx/sprite.hpp"
#include "tests/support/fake_component_context.hpp"
#include "tests/support/trace.hpp"

namespace {

using nlohmann::json;

// Binary mode keeps the bytes as stored. A path that cannot be opened gives an empty string, not
// an error, so a caller has to notice that from the result.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Joins the errors one per line for a failed assertion's message; an empty list gives an empty
// string.
std::string describeAll(const std::vector<vk::AssetError>& errors) {
    std::string out;
    for (const auto& e : errors) out += e.describe() + "\n";
    return out;
}

// ---------------------------------------------------------------------------------------------
// Sheets and the atlas

const char* kGoodSheet = R"(# test art
ppu 8
pivot 0.5 0
color r #FF0000
color g #00ff0080   # half-transparent green

frame Flag
rg.
.gr

repeat on
ppu 4
frame Tile
rrrr
gggg
)";

// The sheet's ppu, pivot and repeat are running settings: each frame takes the values in force
// where it is declared. Flag is read under ppu 8 without repeat, Tile under ppu 4 with it, so a
// setting applied to the whole sheet would fail here.
TEST(AtlasSheet, GoodSheetPacksAndReadsBack) {
    vk::Atlas atlas;
    std::vector<vk::AssetError> errors;
    ASSERT_TRUE(atlas.addSheet(kGoodSheet, "good.sheet", errors)) << describeAll(errors);
    atlas.pack();
    EXPECT_GT(atlas.version(), 0);

    // A power-of-two width, rows to a multiple of 4, every pixel present.
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    // v & (v - 1) clears the lowest set bit, so it is 0 for a power of two: 64 & 63 is 0, while 96
    // & 95 is 64. Zero would pass that test as well, hence the separate v > 0.
    EXPECT_TRUE(pow2(atlas.width()) && atlas.height() > 0 && atlas.height() % 4 == 0)
        << atlas.width() << "x" << atlas.height();
    ASSERT_EQ(atlas.pixels().size(), static_cast<size_t>(atlas.width() * atlas.height()));

    const vk::AtlasFrame* flag = atlas.find("Flag");
    // Must be a fatal ASSERT: the lines below go through the pointer, and an EXPECT would carry on
    // with a null one.
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->w, 3);
    EXPECT_EQ(flag->h, 2);
    EXPECT_FLOAT_EQ(flag->pixelsPerUnit, 8.0f);
    EXPECT_FLOAT_EQ(flag->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(flag->pivot.y, 0.0f);
    EXPECT_FALSE(flag->repeat);

    // The sheet's #00ff0080 has alpha 0x80, which is 128, while the six-digit #FF0000 gets a full
    // 255.
    const std::uint32_t red = vk::Atlas::rgba(255, 0, 0, 255), green = vk::Atlas::rgba(0, 255, 0, 128);
    // Rows keep the order of the sheet text, with atlas y growing downwards: row 0 is "rg." and
    // row 1 is ".gr". A dot reads back as 0, with every channel clear.
    const std::uint32_t expected[2][3] = {{red, green, 0u}, {0u, green, red}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(atlas.pixel(flag->x + x, flag->y + y), expected[y][x])
                << "Flag pixel " << x << "," << y;
    // Bytes in memory are R, G, B, A.
    std::uint8_t bytes[4];
    vk::Atlas::channels(atlas.pixel(flag->x + 1, flag->y), bytes);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 128);

    const vk::AtlasFrame* tile = atlas.find("Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->repeat);
    EXPECT_FLOAT_EQ(tile->pixelsPerUnit, 4.0f);
    EXPECT_FLOAT_EQ(tile->pivot.y, 0.0f);  // pivot carries on until changed
    // Column 3 of row 1 is the last 'g' of Tile. The palette is declared once at the top of the
    // sheet and still holds for this second frame.
    EXPECT_EQ(atlas.pixel(tile->x + 3, tile->y + 1), green);
}

// Frames of many sizes: none overlaps another or its neighbour's gutter, and all read back.
TEST(AtlasSheet, PackKeepsFramesApartWithGutter) {
    vk::Atlas atlas;
    struct Made {
        std::string name;
        int w, h;
    };
    std::vector<Made> made;
    // A fixed seed gives the same 120 sizes on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&] {
        // One step of a linear congruential generator. Unsigned overflow wraps modulo 2^32, which
        // is well defined, and the shift on return drops the low bits, which repeat with short
        // periods in such a generator.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 120; ++i) {
        // Widths run from 1 to 40 and heights from 1 to 30. The two declarators are evaluated in
        // order, so the width takes the earlier random number on any compiler.
        const int w = 1 + static_cast<int>(next() % 40), h = 1 + static_cast<int>(next() % 30);
        std::vector<std::uint32_t> px(static_cast<size_t>(w * h));
        // Pixel k of frame i carries i in red and k % 251 in green, so a pixel read back later
        // tells which frame it came from and where it sat. Both fit a byte, as i stays below 120.
        for (int k = 0; k < w * h; ++k)
            px[static_cast<size_t>(k)] =
                vk::Atlas::rgba(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k % 251), 7, 255);
        // Recorded before the pixels are moved into the atlas. The index in this list is also the
        // frame's red value, which the final loop relies on.
        made.push_back({"f" + std::to_string(i), w, h});
        atlas.addFrame(made.back().name, w, h, std::move(px), 16.0f);
    }
    atlas.pack();
    // Filled after pack(), when the positions are settled, and in the order of made, so one index
    // serves both lists.
    std::vector<const vk::AtlasFrame*> frames;
    for (const auto& m : made) {
        const vk::AtlasFrame* f = atlas.find(m.name);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->w, m.w);
        ASSERT_EQ(f->h, m.h);
        // A frame starts at 1 or later in both directions: the gutter also runs along the
        // texture's left and top edges.
        ASSERT_GE(f->x, 1);
        ASSERT_GE(f->y, 1);
        ASSERT_LE(f->x + f->w, atlas.width());
        ASSERT_LE(f->y + f->h, atlas.height());
        frames.push_back(f);
    }
    for (size_t a = 0; a < frames.size(); ++a) {
        for (size_t b = a + 1; b < frames.size(); ++b) {
            // A frame of width 10 at x 1 covers columns 1 to 10, so its right-hand neighbour may
            // start at 12 at the earliest, leaving column 11 blank. One of the four directions has
            // to be clear in this way. Starting b at a + 1 visits each pair once and never
            // compares a frame with itself.
            const auto *p = frames[a], *q = frames[b];
            // Grown by the 1px gutter, the rectangles still must not touch.
            const bool apart = p->x + p->w + 1 <= q->x || q->x + q->w + 1 <= p->x ||
                               p->y + p->h + 1 <= q->y || q->y + q->h + 1 <= p->y;
            ASSERT_TRUE(apart) << made[a].name << " and " << made[b].name;
        }
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto* f = frames[i];
        const int k = f->w * f->h - 1;  // the last pixel of the frame
        // The far corner depends on both the width and the row order: a 3 x 2 frame expects k = 5
        // there, so a wrong row stride would bring up another value.
        EXPECT_EQ(atlas.pixel(f->x + f->w - 1, f->y + f->h - 1),
                  vk::Atlas::rgba(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k % 251), 7, 255));
    }
}

// One broken sheet: line is the 1-based line the first error must name, and says is a piece of its
// message. The text is an owning string because some cases build theirs at run time with
// sheetWithFrame.
struct SheetErrorCase {
    const char* label;
    std::string text;
    int line;
    const char* says;
};

// A frame of `rows` rows of `width` pixels each, after a good frame "Ok" on lines 1-3.
std::string sheetWithFrame(int width, int rows) {
    std::string text = "color a #102030\nframe Ok\naa\n\nframe Big\n";
    const std::string row = std::string(static_cast<size_t>(width), 'a') + "\n";
    // Room for the whole text up front: the tallest case appends 100000 rows of three bytes each.
    text.reserve(text.size() + row.size() * static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) text += row;
    return text;
}

TEST(AtlasSheet, EachErrorNamesFileAndLine) {
    const SheetErrorCase cases[] = {
        {"unknown directive", "color a #102030\nframe Ok\naa\n\nsize 4\n", 5, "unknown directive"},
        {"unknown palette character", "color a #102030\nframe Ok\naa\n\nframe Bad\naz\n", 6,
         "unknown palette character 'z'"},
        {"ragged rows", "color a #102030\nframe Ok\naa\n\nframe Bad\naaa\naa\n", 7, "expected 3"},
        {"empty frame", "color a #102030\nframe Ok\naa\n\nframe Bad\n\n", 5, "no pixel rows"},
        {"duplicate frame", "color a #102030\nframe Ok\naa\n\nframe Ok\naa\n", 5,
         "already defined on line 2"},
        {"bad ppu", "color a #102030\nframe Ok\naa\nppu zero\n", 4, "positive number"},
        {"negative ppu", "color a #102030\nframe Ok\naa\nppu -3\n", 4, "positive number"},
        {"bad pivot", "color a #102030\nframe Ok\naa\npivot 0.5 up\n", 4, "two numbers"},
        {"bad colour", "color a #102030\nframe Ok\naa\ncolor b #12345\n", 4, "#RRGGBB"},
        {"dot redefined", "color a #102030\nframe Ok\naa\ncolor . #ffffff\n", 4, "always transparent"},
        {"bad repeat", "color a #102030\nframe Ok\naa\nrepeat yes\n", 4, "on or off"},
        {"row outside a frame", "color a #102030\nframe Ok\naa\n\naa\n", 5, "outside a frame"},
        {"missing argument", "color a #102030\nframe Ok\naa\nframe\n", 4, "frame NAME"},
        // Sizes the atlas cannot hold are refused at the frame, before its pixels are kept.
        {"frame wider than the atlas", sheetWithFrame(vk::Atlas::kMaxFrameSide + 1, 1), 5,
         "more than 4094 pixels wide"},
        {"frame taller than the atlas", sheetWithFrame(2, 100000), 5, "more than 4094 pixels tall"},
        {"infinite ppu", "color a #102030\nframe Ok\naa\nppu inf\n", 4, "pixels per unit"},
        {"ppu not a number", "color a #102030\nframe Ok\naa\nppu nan\n", 4, "pixels per unit"},
        {"ppu too small to give a finite size", "color a #102030\nframe Ok\naa\nppu 1e-30\n", 4,
         "from 0.01 to 10000"},
        {"pivot outside the frame", "color a #102030\nframe Ok\naa\npivot 1.5 0\n", 4, "from 0 to 1"},
        {"pivot not a number", "color a #102030\nframe Ok\naa\npivot nan 0\n", 4, "from 0 to 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new atlas and error list for each case, so errors[0] can only come from the sheet
        // under test and no frame name is taken already.
        vk::Atlas atlas;
        std::vector<vk::AssetError> errors;
        EXPECT_FALSE(atlas.addSheet(c.text, "art/bad.sheet", errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, "art/bad.sheet");
        EXPECT_EQ(errors[0].place, "line " + std::to_string(c.line)) << errors[0].describe();
        // Looks for a part of the message, so the wording around it may change without touching
        // the table.
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].describe();
        // A broken sheet adds nothing, not even its good frames.
        EXPECT_FALSE(atlas.has("Ok"));
    }
}

// Why the two cannot share a 4096 x 4096 atlas: side by side they need 1 px of edge, 1 of pole, 1
// of gutter and 4094 of beam, 4097 in all. Stacking them fails by the same sum.
TEST(AtlasSheet, LargestFramesFitAndAFullAtlasRefusesTheSheet) {
    vk::Atlas atlas;
    std::vector<vk::AssetError> errors;
    // A pole and a beam as long as a frame may be: each fits alone, not both.
    ASSERT_TRUE(atlas.addSheet(sheetWithFrame(1, vk::Atlas::kMaxFrameSide), "pole.sheet", errors))
        << describeAll(errors);
    EXPECT_FALSE(atlas.addSheet("color b #405060\n\nframe Beam\n" +
                                    std::string(static_cast<size_t>(vk::Atlas::kMaxFrameSide), 'b') + "\n",
                                "beam.sheet", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "beam.sheet");
    EXPECT_EQ(errors[0].place, "line 3");
    EXPECT_NE(errors[0].message.find("\"Beam\""), std::string::npos) << errors[0].describe();
    EXPECT_NE(errors[0].message.find("4096 x 4096"), std::string::npos) << errors[0].describe();
    EXPECT_FALSE(atlas.has("Beam"));

    // The refused sheet left nothing behind, so packing the first one still succeeds.
    EXPECT_TRUE(atlas.pack());
    // The frames are only 2 px and 1 px wide, yet the width is 2048. The height comes from the
    // pole: 1 px of gutter and 4094 rows make 4095, and the next multiple of 4 is 4096.
    EXPECT_EQ(atlas.width(), vk::Atlas::kMaxSize / 2);
    EXPECT_EQ(atlas.height(), vk::Atlas::kMaxSize);
    const vk::AtlasFrame* big = atlas.find("Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->h, vk::Atlas::kMaxFrameSide);
    // Reads the pole's last row, which would be the first to go if the texture came out too short.
    // The colour is the #102030 of sheetWithFrame with full alpha.
    EXPECT_EQ(atlas.pixel(big->x, big->y + big->h - 1), vk::Atlas::rgba(0x10, 0x20, 0x30, 255));
}

// Frames made by code are not checked when added; packing leaves out those that do not fit.
TEST(AtlasPack, GeneratedFramesThatDoNotFitAreLeftOut) {
    vk::Atlas atlas;
    const int side = vk::Atlas::kMaxFrameSide;
    atlas.addFrame("Pole", 1, side, std::vector<std::uint32_t>(static_cast<size_t>(side), 1u), 16.0f);
    atlas.addFrame("Beam", side, 1, std::vector<std::uint32_t>(static_cast<size_t>(side), 2u), 16.0f);
    // Huge is given no pixels for its 2 x 100000 size. It is expected to be left out, so the test
    // needs none.
    atlas.addFrame("Huge", 2, 100000, {}, 16.0f);
    // False says that something was left out, not that the atlas is unusable: the size limits, the
    // pixel count and Pole are all checked after it.
    EXPECT_FALSE(atlas.pack());
    EXPECT_LE(atlas.width(), vk::Atlas::kMaxSize);
    EXPECT_LE(atlas.height(), vk::Atlas::kMaxSize);
    EXPECT_EQ(atlas.pixels().size(),
              static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height()));
    EXPECT_TRUE(atlas.has("Pole"));  // the tallest goes first
    EXPECT_FALSE(atlas.has("Beam"));
    EXPECT_FALSE(atlas.has("Huge"));
}

// The layout depends on the frames, not on the order they were added in.
TEST(AtlasPack, LayoutIsTheSameWhateverTheOrderOfAdding) {
    const auto nameOf = [](int i) {
        std::string name = "f";  // appended: GCC 12 warns falsely on "f" + std::to_string(i)
        name += std::to_string(i);
        return name;
    };
    // Frame i has the same name, size and pixels in both builds; only the order of adding is
    // turned round, 0 to 299 or 299 to 0.
    auto build = [&](bool reversed) {
        auto atlas = std::make_unique<vk::Atlas>();
        for (int k = 0; k < 300; ++k) {
            const int i = reversed ? 299 - k : k;
            // Gives 13 widths and 3 heights, so 39 sizes for 300 frames: i = 0 and i = 39 are both
            // 1 x 1. Sorting by size alone would leave such ties to the order of adding.
            const int w = 1 + (i * 7) % 13, h = 1 + (i * 5) % 3;  // many equal sizes, so names decide
            atlas->addFrame(
                nameOf(i), w, h,
                std::vector<std::uint32_t>(static_cast<size_t>(w * h), static_cast<std::uint32_t>(i)), 16.0f);
        }
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // lambda has to return the atlas.
        EXPECT_TRUE(atlas->pack());
        return atlas;
    };
    const auto a = build(false), b = build(true);
    EXPECT_EQ(a->width(), b->width());
    EXPECT_EQ(a->height(), b->height());
    // Frame i is filled with the value i, so two frames of equal size that changed places would
    // show up here even though the layout has the same shape.
    EXPECT_TRUE(a->pixels() == b->pixels());
    for (int i = 0; i < 300; ++i) {
        const std::string name = nameOf(i);
        ASSERT_TRUE(a->has(name) && b->has(name)) << name;
        EXPECT_EQ(a->find(name)->x, b->find(name)->x) << name;
        EXPECT_EQ(a->find(name)->y, b->find(name)->y) << name;
    }
}

// Packed frames are held once, in the texture; a later pack with more frames still has them all.
TEST(AtlasPack, PackingAgainKeepsEveryFramesPixels) {
    vk::Atlas atlas;
    atlas.addFrame("Red", 3, 2, std::vector<std::uint32_t>(6, vk::Atlas::rgba(255, 0, 0, 255)), 16.0f);
    atlas.addFrame("Blue", 200, 40, std::vector<std::uint32_t>(8000, vk::Atlas::rgba(0, 0, 255, 255)), 16.0f);
    ASSERT_TRUE(atlas.pack());
    // Added after the first pack, when Red and Blue are already in the texture. At 900 x 300 it is
    // far larger than both, so the second pack has to make room for it and carry their pixels
    // along.
    atlas.addFrame("Wide", 900, 300, std::vector<std::uint32_t>(270000, vk::Atlas::rgba(0, 255, 0, 255)),
                   16.0f);
    ASSERT_TRUE(atlas.pack());
    for (const auto& [name, colour] : {std::pair{"Red", vk::Atlas::rgba(255, 0, 0, 255)},
                                       std::pair{"Blue", vk::Atlas::rgba(0, 0, 255, 255)},
                                       std::pair{"Wide", vk::Atlas::rgba(0, 255, 0, 255)}}) {
        // Looked up after the second pack, since a frame may have moved. The first and last pixels
        // are both read, to catch a copy that stops partway.
        const vk::AtlasFrame* f = atlas.find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(atlas.pixel(f->x, f->y), colour) << name;
        EXPECT_EQ(atlas.pixel(f->x + f->w - 1, f->y + f->h - 1), colour) << name;
    }
    // Wide alone takes 300 rows, and a height rounded up to a power of two would be 512. A value
    // between the two shows that the height follows the rows in use.
    EXPECT_GE(atlas.height(), 300);
    EXPECT_LT(atlas.height(), 512) << "the rows past the frames are not kept";
}

TEST(AtlasSheet, FrameNamesAreGlobalAcrossSheets) {
    vk::Atlas atlas;
    std::vector<vk::AssetError> errors;
    ASSERT_TRUE(atlas.addSheet("color a #102030\nframe Rock\naa\n", "one.sheet", errors));
    EXPECT_FALSE(atlas.addSheet("color b #102030\nframe Moss\nb\n\nframe Rock\nbb\n", "two.sheet", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "two.sheet");
    EXPECT_EQ(errors[0].place, "line 5");
    EXPECT_NE(errors[0].message.find("one.sheet"), std::string::npos) << errors[0].describe();
    EXPECT_FALSE(atlas.has("Moss"));
    // Known before packing, so loaders can check names early.
    EXPECT_TRUE(atlas.has("Rock"));
}

// ---------------------------------------------------------------------------------------------
// Camera

struct LetterboxCase {
    // A screen size in pixels and the 16:9 area expected inside it. The area is in floats because
    // the bars need not be whole pixels.
    const char* label;
    int w, h;
    vk::Viewport expected;
};

TEST(Camera, LetterboxKeeps16By9Centred) {
    // The longer direction gives way. 1024 x 768 keeps its width, needs 1024 * 9 / 16 = 576 rows
    // and splits the other 192 into bars of 96. 2560 x 1080 keeps its height, needs 1920 columns
    // and gets bars of 320. The portrait screen gives 607.5 rows and bars of 656.25. A screen
    // without size must give an empty area and not divide by zero.
    const LetterboxCase cases[] = {
        {"16:9", 1920, 1080, {0, 0, 1920, 1080}},
        {"4:3 gets bars top and bottom", 1024, 768, {0, 96, 1024, 576}},
        {"21:9 gets bars left and right", 2560, 1080, {320, 0, 1920, 1080}},
        {"portrait phone", 1080, 1920, {0, 656.25f, 1080, 607.5f}},
        {"no screen", 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const vk::Viewport v = vk::Camera::letterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(v.x, c.expected.x);
        EXPECT_FLOAT_EQ(v.y, c.expected.y);
        EXPECT_FLOAT_EQ(v.w, c.expected.w);
        EXPECT_FLOAT_EQ(v.h, c.expected.h);
        if (c.w > 0) {
            // The scale is in pixels per world unit and the view is 40 units wide, so 1920 px
            // gives 48. It is not asked for a screen without size.
            EXPECT_FLOAT_EQ(vk::Camera::scale(c.w, c.h), c.expected.w / 40.0f);
        }
    }
}

TEST(Camera, ScreenToWorldCornersAndRoundTrip) {
    // The same world corners must come out on each screen, with or without bars: the view is 40 x
    // 22.5 units around the origin, so they lie at 20 and 11.25 either way.
    const int sizes[][2] = {{1920, 1080}, {1024, 768}, {2560, 1080}, {1080, 1920}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        const vk::Viewport v = vk::Camera::letterbox(s[0], s[1]);
        // The letterbox's top-left pixel is the world's top-left corner; y flips.
        const vk::Vec2 tl = vk::Camera::screenToWorld(v.x, v.y, s[0], s[1]);
        EXPECT_NEAR(tl.x, -20.0f, 1e-4f);
        EXPECT_NEAR(tl.y, 11.25f, 1e-4f);
        const vk::Vec2 br = vk::Camera::screenToWorld(v.x + v.w, v.y + v.h, s[0], s[1]);
        EXPECT_NEAR(br.x, 20.0f, 1e-4f);
        EXPECT_NEAR(br.y, -11.25f, 1e-4f);
        // The bars are equal on both sides, so the middle of the screen is the world's origin
        // whatever its shape.
        const vk::Vec2 centre = vk::Camera::screenToWorld(s[0] * 0.5f, s[1] * 0.5f, s[0], s[1]);
        EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
        // The last point lies outside the visible 40 x 22.5 units, so neither conversion may clamp
        // to the view. The tolerance is wider than above because two conversions add their
        // rounding.
        for (vk::Vec2 w : {vk::Vec2{17, -9}, vk::Vec2{-3.5f, 2.25f}, vk::Vec2{-25, 13}}) {
            const vk::Vec2 p = vk::Camera::worldToScreen(w, s[0], s[1]);
            const vk::Vec2 back = vk::Camera::screenToWorld(p.x, p.y, s[0], s[1]);
            EXPECT_NEAR(back.x, w.x, 1e-3f);
            EXPECT_NEAR(back.y, w.y, 1e-3f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Animator

vk::AnimState state(std::vector<std::string> frames, float fps, bool loop, std::string next = "",
                    std::vector<vk::AnimEvent> events = {}) {
    vk::AnimState s;
    s.frames = std::move(frames);
    s.fps = fps;
    s.loop = loop;
    s.next = std::move(next);
    s.events = std::move(events);
    return s;
}

// One animator and its sprite, no game: advanced by hand as the game would once per frame. Its
// events reach `onEvent` as the behaviours of its object would get them.
class AnimatorScene : public ::testing::Test {
protected:
    void SetUp() override {
        set.name = "hero";
        // At 60 simulation frames a second, 12 fps shows each picture for 5 advances; likewise 10
        // fps gives 6, 20 fps gives 3 and 30 fps gives 2. The expected numbers in the tests follow
        // from these, so changing a rate here changes them.
        set.states["Run"] = state({"Run_0", "Run_1", "Run_2"}, 12, true, "", {{0, "Hit"}, {2, "Step"}});
        set.states["Jump"] = state({"Jump_0", "Jump_1"}, 10, true);
        set.states["Die"] = state({"Die_0", "Die_1"}, 30, false, "Dead", {{1, "Hit"}});
        set.states["Dead"] = state({"Dead_0"}, 10, false, "", {{0, "Step"}});
        set.states["Fall"] = state({"Fall_0", "Fall_1"}, 20, false, "", {{1, "Hit"}});
        // Two events on one frame, and their order matters: Switch has to come before Hit for the
        // test that leaves the state in the middle of its events.
        set.states["Trip"] = state({"Trip_0", "Trip_1"}, 60, true, "", {{0, "Switch"}, {0, "Hit"}});
        set.states["Idle"] = state({"Idle_0"}, 10, true);
        // At 120 fps two pictures go by in each advance. The events sit on the odd frames, which
        // are passed but never shown.
        set.states["Blur"] =
            state({"Blur_0", "Blur_1", "Blur_2", "Blur_3"}, 120, true, "", {{1, "Hit"}, {3, "Step"}});
        // A rate that does not divide 60: a picture lasts about 8.2 advances, so adding up rounded
        // steps would drift away from the exact count.
        set.states["Slow"] = state({"Slow_0", "Slow_1", "Slow_2"}, 7.3f, true);

        sprite = std::make_unique<vk::Sprite>(context.owner(77, name));
        // The animator is handed the sprite's holder itself, not a sprite of its own, so the
        // pictures it sets can be read back through picture().
        animator = std::make_unique<vk::Animator>(context.owner(77, name), sprite, colliders);
        animator->bind(&set);
        // Runs from inside advance(), so a Switch event calls play() on the animator while it is
        // still handling Trip's frame. The log entry carries the number of the advance under way.
        context.onEvent = [this](vk::ObjectId, std::string_view method) {
            calls.push_back(std::string(method) + "@" + std::to_string(advances));
            if (method == "Switch") animator->play("Idle");
        };
    }

    void advance(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so an event of the very first advance is logged as "@1".
            ++advances;
            animator->advance();
        }
    }
    vk::Animator& anim() { return *animator; }
    std::string picture() const { return sprite->picture(); }
    std::vector<json> take(const std::string& ev) {
        return testing_support::eventsMatching(testing_support::parseTrace(context.traceLines.takeLines()),
                                               {{"ev", ev}});
    }

    testing_support::FakeComponentContext context;
    const std::string name = "varkun";
    vk::AnimSet set;
    std::unique_ptr<vk::Sprite> sprite;
    std::vector<vk::Collider> colliders;
    // Declared after the context, the name, the set, the sprite and the colliders. Members are
    // destroyed in reverse order, so the animator goes before the things it was given.
    std::unique_ptr<vk::Animator> animator;
    std::vector<std::string> calls;  // "method@advance" of every event, as its object got it
    int advances = 0;
};

TEST_F(AnimatorScene, SameStateKeepsRunningNewStateRestartsAndTraces) {
    anim().play("Run");
    EXPECT_EQ(picture(), "Run_0");  // at once, before any advance
    advance(7);
    // After n advances the frame is the whole part of (n - 1) * fps / 60, taken round the loop:
    // the first advance shows frame 0, and the seventh gives 6 * 12 / 60 = 1.2, so frame 1. Had
    // the second play("Run") restarted the state, the next advance would show frame 0.
    EXPECT_EQ(anim().frameIndex(), 1);
    anim().play("Run");
    advance(1);
    EXPECT_EQ(anim().frameIndex(), 1);  // not restarted
    // An unknown name is ignored and the running state goes on.
    anim().play("NoSuchState");
    EXPECT_EQ(anim().current(), "Run");

    anim().play("Jump");
    EXPECT_EQ(anim().current(), "Jump");
    EXPECT_EQ(anim().frameIndex(), 0);
    EXPECT_EQ(picture(), "Jump_0");
    advance(6);  // 10 fps: frame 0 for six frames
    EXPECT_EQ(picture(), "Jump_0");
    advance(1);
    EXPECT_EQ(picture(), "Jump_1");

    // The lines are taken once and filtered twice, so both checks look at the same stretch of the
    // trace.
    const auto events = testing_support::parseTrace(context.traceLines.takeLines());
    const auto anims = testing_support::eventsMatching(events, {{"ev", "anim"}});
    const auto sprites = testing_support::eventsMatching(events, {{"ev", "sprite"}});
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(sprites.empty()) << "animation frames are not sprite changes: " << sprites.front().dump();
    // Four play() calls leave two lines: asking for the running state and asking for a missing one
    // are not traced.
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_EQ(anims[0]["obj"], "varkun");
    EXPECT_EQ(anims[0]["state"], "Run");
    EXPECT_EQ(anims[1]["state"], "Jump");
}

TEST_F(AnimatorScene, AStateTheSetLacksIsSaidOnceWithObjectAndName) {
    anim().play("Run");
    anim().play("Runn");
    anim().play("Runn");  // asked every frame, said once
    EXPECT_EQ(anim().current(), "Run");
    ASSERT_EQ(context.warnings.size(), 1u);
    EXPECT_NE(context.warnings[0].find("\"varkun\""), std::string::npos) << context.warnings[0];
    // The quotes are part of the search, so a message that names only the running state "Run"
    // would not do.
    EXPECT_NE(context.warnings[0].find("\"Runn\""), std::string::npos) << context.warnings[0];
}

TEST_F(AnimatorScene, FramesFollowTheFrameCountExactly) {
    struct Case {
        const char* state;
        int advances;
        int frame;
    };
    // Each row follows from (n - 1) * fps / 60 taken round the number of pictures. Slow after
    // 36000 advances is at 35999 * 7.3 / 60 = 4379.88, and 4379 % 3 is 2; one advance later it
    // reaches 4380, which is frame 0.
    const Case cases[] = {
        {"Run", 1, 0},
        {"Run", 5, 0},
        {"Run", 6, 1},
        {"Run", 10, 1},
        {"Run", 11, 2},
        {"Run", 15, 2},
        {"Run", 16, 0},   // loops after 3 frames of 5
        {"Jump", 13, 0},  // 10 fps, 2 frames: 6 + 6, then frame 0 again
        {"Slow", 9, 0},
        {"Slow", 10, 1},  // 7.3 fps: frame 1 from 9 * 7.3 / 60 = 1.095
        // Ten minutes in, exactly on a frame boundary (36000 * 7.3 / 60 = 4380): no drift allowed.
        {"Slow", 36000, 2},
        {"Slow", 36001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.advances));
        // Asking for the running state does not restart it, so without this step a second row for
        // the same state would go on counting from the row before.
        anim().play("Idle");
        anim().play(c.state);
        advance(c.advances);
        EXPECT_EQ(anim().frameIndex(), c.frame);
        EXPECT_EQ(picture(), std::string(c.state) + "_" + std::to_string(c.frame));
    }
}

TEST_F(AnimatorScene, EventsFireOnTheirFrameOncePerPassThroughCallAll) {
    anim().play("Run");
    advance(16);  // frame 0 at advance 1, frame 2 at 11, frame 0 again at 16
    EXPECT_EQ(calls, (std::vector<std::string>{"Hit@1", "Step@11", "Hit@16"}));
    using Call = std::pair<vk::ObjectId, std::string>;
    // The context keeps its own list with the object each event went to; 77 is the id given in
    // SetUp.
    EXPECT_EQ(context.calls, (std::vector<Call>{{77, "Hit"}, {77, "Step"}, {77, "Hit"}}));
}

TEST_F(AnimatorScene, FastStateStillCallsEveryFrameItPasses) {
    anim().play("Blur");  // 120 fps: two frames per simulation frame
    advance(3);           // shows 0, 2, 4 -> passes frames 0..4
    // The pictures shown are 0, 2 and 0 again, so neither event's frame is ever on screen. Frame 1
    // is passed on the way to 2 in the second advance, and frame 3 on the way round in the third.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hit@2", "Step@3"}));
}

TEST_F(AnimatorScene, NonLoopingGoesToNextOrHoldsLast) {
    anim().play("Die");  // 30 fps, 2 frames, then Dead
    // At 30 fps a picture lasts two advances: Die_0 for 1 and 2, Die_1 for 3 and 4, and Dead
    // begins on the fifth.
    advance(2);
    EXPECT_EQ(picture(), "Die_0");
    advance(1);
    EXPECT_EQ(picture(), "Die_1");
    advance(1);
    EXPECT_EQ(anim().current(), "Die");  // the last frame has its full two frames
    advance(1);
    EXPECT_EQ(anim().current(), "Dead");
    EXPECT_EQ(picture(), "Dead_0");
    advance(30);
    EXPECT_EQ(anim().current(), "Dead");  // no next: holds
    EXPECT_EQ(picture(), "Dead_0");
    // Die's event once; Dead's frame-0 event as soon as Dead starts, and never again while held.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hit@3", "Step@5"}));
    auto anims = take("anim");
    // The move to Dead comes from the end of Die, not from a play() call here, and is traced in
    // the same way.
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_EQ(anims[1]["state"], "Dead");

    calls.clear();
    anim().play("Fall");
    advance(100);
    EXPECT_EQ(picture(), "Fall_1");
    // The advance count is not reset between states. 35 advances have gone by when Fall starts,
    // and at 20 fps its frame 1 comes on the fourth, which is 39. The other 96 advances hold that
    // frame without firing again.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hit@39"}));
}

TEST_F(AnimatorScene, EventThatStartsAnotherStateStopsTheOldOne) {
    anim().play("Trip");
    advance(1);
    // Switch runs first and starts Idle; the Hit on the same frame of Trip must not follow.
    EXPECT_EQ(calls, (std::vector<std::string>{"Switch@1"}));
    EXPECT_EQ(anim().current(), "Idle");
    // play() sets Idle's picture from within the event, so the rest of Trip's step must not write
    // its own picture over it.
    EXPECT_EQ(picture(), "Idle_0");
}

TEST_F(AnimatorScene, SpriteTracesOnlyRealChanges) {
    vk::Sprite& s = *sprite;
    s.setPicture("A");
    s.setPicture("A");
    s.setVisible(true);  // already visible
    s.setVisible(false);
    s.setTint({1, 0, 0, 1});
    s.setTint({1, 0, 0, 1});
    auto sprites = take("sprite");
    // Six calls leave three lines, one each for the picture, the visibility and the tint; setting
    // a value already in place leaves none.
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0]["picture"], "A");
    EXPECT_EQ(sprites[1]["visible"], false);
    EXPECT_EQ(sprites[2]["obj"], "varkun");
}

// ---------------------------------------------------------------------------------------------
// Animation set files

TEST(AnimSetFile, ParsesStatesAndChecksFramesAgainstTheAtlas) {
    // An empty "next" is accepted and names no following state. Event frames count from 0, so 2 is
    // the last of the three Die pictures and still in range.
    const std::string text = R"({"states": {
        "VarkunRun": {"frames": ["Run_0", "Run_1"], "fps": 12, "loop": true},
        "VarkunDie": {"frames": ["Die_0", "Die_1", "Die_2"], "fps": 8, "loop": false, "next": "",
                      "events": [{"frame": 2, "method": "GrabarMates"}]}}})";
    vk::AnimSet set;
    std::vector<vk::AssetError> errors;
    // Parsing needs no atlas and takes Die_1 as it stands. Whether the pictures exist is a second
    // step, checkAnimFrames, once there is an atlas to ask.
    ASSERT_TRUE(vk::parseAnimSet(text, "varkun", "anims/varkun.json", set, errors)) << describeAll(errors);
    EXPECT_EQ(set.name, "varkun");
    const vk::AnimState* die = set.find("VarkunDie");
    ASSERT_NE(die, nullptr);
    EXPECT_FALSE(die->loop);
    EXPECT_FLOAT_EQ(die->fps, 8.0f);
    ASSERT_EQ(die->events.size(), 1u);
    EXPECT_EQ(die->events[0].frame, 2);
    EXPECT_EQ(die->events[0].method, "GrabarMates");

    vk::Atlas atlas;
    // Die_1 is missing on purpose. The atlas is not packed here, because frame names are known as
    // soon as a sheet is added.
    ASSERT_TRUE(
        atlas.addSheet("color a #ffffff\nframe Run_0\na\nframe Run_1\na\nframe Die_0\na\nframe Die_2\na\n",
                       "s.sheet", errors))
        << describeAll(errors);
    EXPECT_FALSE(vk::checkAnimFrames(set, "anims/varkun.json", atlas, errors));
    ASSERT_EQ(errors.size(), 1u);
    // The last part of the place is the index in the frames list, counted from 0, so 1 is the
    // second picture.
    EXPECT_EQ(errors[0].place, "/states/VarkunDie/frames/1");
    EXPECT_NE(errors[0].message.find("Die_1"), std::string::npos);
}

TEST(AnimSetFile, EachErrorNamesItsJsonPointer) {
    // One broken file: place is the JSON pointer the first error must carry, or a line where no
    // document could be read, and says is a piece of the message.
    struct Case {
        const char* label;
        const char* text;
        const char* place;
        const char* says;
    };
    // An empty place points at the whole document, and "/states/" at a state whose name is empty.
    // A slash within a key is written ~1 in a JSON pointer, so state "A/B" becomes A~1B. 1e400 is
    // beyond a double, so reading the text already fails and only a line can be given. 1e39 fits a
    // double but not a float, whose limit is about 3.4e38, so that error can name the field. A
    // missing method is placed where the key would stand.
    const Case cases[] = {
        {"not json", "{\"states\": ", "line 1", "malformed JSON"},
        {"no states", "{}", "", "states"},
        {"a state with no name", R"({"states": {"": {"frames": ["x"]}}})", "/states/", "not empty"},
        {"unknown top key", R"({"states": {"A": {"frames": ["x"]}}, "speed": 2})", "/speed", "unknown key"},
        {"unknown state key", R"({"states": {"A": {"frames": ["x"], "loops": true}}})", "/states/A/loops",
         "unknown key"},
        {"frames not strings", R"({"states": {"A": {"frames": ["x", 3]}}})", "/states/A/frames/1",
         "picture name"},
        {"no frames", R"({"states": {"A": {"frames": []}}})", "/states/A/frames", "non-empty"},
        {"fps not a number", R"({"states": {"A": {"frames": ["x"], "fps": "fast"}}})", "/states/A/fps",
         "frames per second"},
        {"fps zero", R"({"states": {"A": {"frames": ["x"], "fps": 0}}})", "/states/A/fps", "above 0"},
        {"fps negative", R"({"states": {"A": {"frames": ["x"], "fps": -4}}})", "/states/A/fps", "above 0"},
        {"fps beyond a float", R"({"states": {"A": {"frames": ["x"], "fps": 1e39}}})", "/states/A/fps",
         "frames per second"},
        {"fps beyond a double", R"({"states": {"A": {"frames": ["x"], "fps": 1e400}}})", "line 1",
         "range of a double"},
        {"collider not a box", R"({"states": {"A": {"frames": ["x"], "collider": [1, 2]}}})",
         "/states/A/collider", "expected a box"},
        {"collider without size", R"({"states": {"A": {"frames": ["x"], "collider": {"offset": [0, 0]}}}})",
         "/states/A/collider", "missing \"size\""},
        {"collider size zero", R"({"states": {"A": {"frames": ["x"], "collider": {"size": [1.2, 0]}}}})",
         "/states/A/collider/size", "above 0"},
        {"collider size negative", R"({"states": {"A": {"frames": ["x"], "collider": {"size": [-1, 1]}}}})",
         "/states/A/collider/size", "above 0"},
        {"collider size one number", R"({"states": {"A": {"frames": ["x"], "collider": {"size": [1]}}}})",
         "/states/A/collider/size", "[width, height]"},
        {"collider size beyond a float",
         R"({"states": {"A": {"frames": ["x"], "collider": {"size": [1e39, 1]}}}})",
         "/states/A/collider/size", "above 0"},
        {"collider offset not numbers",
         R"({"states": {"A": {"frames": ["x"], "collider": {"size": [1, 1], "offset": ["up", 0]}}}})",
         "/states/A/collider/offset", "finite"},
        {"collider friction negative",
         R"({"states": {"A": {"frames": ["x"], "collider": {"size": [1, 1], "friction": -1}}}})",
         "/states/A/collider/friction", "0 or more"},
        {"collider unknown key",
         R"({"states": {"A": {"frames": ["x"], "collider": {"size": [1, 1], "shape": "circle"}}}})",
         "/states/A/collider/shape", "unknown key"},
        {"loop not bool", R"({"states": {"A": {"frames": ["x"], "loop": 1}}})", "/states/A/loop",
         "true or false"},
        {"next unknown", R"({"states": {"A": {"frames": ["x"], "loop": false, "next": "B"}}})",
         "/states/A/next", "no state \"B\""},
        {"event frame out of range",
         R"({"states": {"A/B": {"frames": ["x", "y"], "events": [{"frame": 2, "method": "M"}]}}})",
         "/states/A~1B/events/0/frame", "out of range"},
        {"event without method", R"({"states": {"A": {"frames": ["x"], "events": [{"frame": 0}]}}})",
         "/states/A/events/0/method", "method"},
        {"event unknown key",
         R"({"states": {"A": {"frames": ["x"], "events": [{"frame": 0, "method": "M", "arg": 1}]}}})",
         "/states/A/events/0/arg", "unknown key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // New for each case, so nothing from the previous file can be mistaken for this one's
        // result.
        vk::AnimSet set;
        std::vector<vk::AssetError> errors;
        EXPECT_FALSE(vk::parseAnimSet(c.text, "a", "anims/a.json", set, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, "anims/a.json");
        EXPECT_EQ(errors[0].place, c.place) << errors[0].describe();
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].describe();
    }
}

TEST(AnimSetFile, StateColliderIsOptionalAndKeepsOwnFrictionUnlessGiven) {
    vk::AnimSet set;
    std::vector<vk::AssetError> errors;
    ASSERT_TRUE(vk::parseAnimSet(R"({"states": {
        "Run": {"frames": ["x"]},
        "Slide": {"frames": ["x"], "collider": {"size": [1.2, 1], "offset": [0, -0.5]}},
        "Die": {"frames": ["x"], "collider": {"size": [1.4, 0.8], "friction": 1}}}})",
                                 "a", "anims/a.json", set, errors))
        << describeAll(errors);
    // No "collider" block leaves the optional empty, which keeps "not given" apart from a box with
    // default values.
    EXPECT_FALSE(set.find("Run")->collider.has_value());
    const auto& slide = *set.find("Slide")->collider;
    EXPECT_FLOAT_EQ(slide.size.y, 1.0f);
    EXPECT_FLOAT_EQ(slide.offset.y, -0.5f);
    EXPECT_FALSE(slide.friction.has_value());
    const auto& die = *set.find("Die")->collider;
    EXPECT_FLOAT_EQ(die.offset.x, 0.0f);
    // The fallback of -1 can never equal 1, so a friction lost in parsing fails the check without
    // reading an empty optional.
    EXPECT_FLOAT_EQ(die.friction.value_or(-1.0f), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The draw list

class DrawScene : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<vk::AssetError> errors;
        // Hero is 32 x 8 px, so 2 x 0.5 units at 16 ppu; Photo and Stripe are 4 x 2 px. Repeat is
        // switched on after Photo, so of the three only Stripe tiles. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(atlas.addSheet(R"(ppu 16
pivot 0.5 0
color a #ffffff
frame Hero
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa

pivot 0.5 0.5
frame Photo
aaaa
aaaa

repeat on
frame Stripe
aaaa
aaaa
)",
                                   "draw.sheet", errors))
            << describeAll(errors);
        atlas.pack();
    }

    // Ids start at 1 and follow the order of creation, since the size is read before the new
    // object goes in. The returned reference stays good when the list grows, because the vector
    // moves only the owning pointers.
    vk::Object& make(const std::string& name, vk::Vec3 at) {
        objects.push_back(std::make_unique<vk::Object>(game, static_cast<vk::ObjectId>(objects.size() + 1)));
        vk::Object& o = *objects.back();
        o.name = name;
        o.setPosition(at);
        return o;
    }
    vk::Object& sprite(const std::string& name, int order, vk::Vec3 at = {}) {
        vk::Object& o = make(name, at);
        o.sprite = std::make_unique<vk::Sprite>(o.componentOwner());
        o.sprite->setPicture("Hero");
        o.sprite->order = order;
        return o;
    }
    // Passes the objects in creation order, which is what decides ties between equal orders. Each
    // call returns a fresh list, so a test can change an object and build again.
    vk::DrawList build() {
        std::vector<const vk::Object*> list;
        for (const auto& o : objects) list.push_back(o.get());
        vk::DrawList out;
        vk::buildDrawList(std::span<const vk::Object* const>(list), atlas, out);
        return out;
    }

    // Declared before the objects made with it, so it is destroyed after them.
    vk::Game game{vk::GameServices{}};
    vk::Atlas atlas;
    std::vector<std::unique_ptr<vk::Object>> objects;
};

// A tinted sprite whose sheet gives its frame a same-size "<frame>_rim" gets that rim drawn over
// it untinted, in its own order, so the tint (skin 4's black) cannot swallow the edge.
TEST(DrawRim, TintedSpritesKeepTheirRim) {
    vk::Atlas atlas;
    std::vector<vk::AssetError> errors;
    // Body_rim has the size of Body, while Odd_rim is 1 x 1 against Odd's 2 x 2 and so does not
    // count as a rim.
    ASSERT_TRUE(atlas.addSheet(R"(ppu 16
color a #202020
color r #e0c0a0
frame Body
aa
aa

frame Body_rim
r.
.r

frame Odd
aa
aa

frame Odd_rim
r
)",
                               "rim.sheet", errors))
        << describeAll(errors);
    atlas.pack();
    testing_support::FakeComponentContext context;
    const std::string name = "hero";
    vk::Sprite sprite(context.owner(1, name));
    struct Case {
        const char* picture;
        vk::Color tint;
        bool rim;
    };
    // A rim is expected when red, green or blue differs from 1; a tint that changes only alpha
    // gets none. Odd fails on the size of its rim, and Photo is not in this atlas, so it gives no
    // quads and a false result.
    for (const Case& c : {Case{"Body", {0, 0, 0, 1}, true}, Case{"Body", {1, 1, 1, 1}, false},
                          Case{"Body", {1, 0.5f, 1, 0.5f}, true}, Case{"Body", {1, 1, 1, 0.5f}, false},
                          Case{"Odd", {0, 0, 0, 1}, false}, Case{"Photo", {0, 0, 0, 1}, false}}) {
        SCOPED_TRACE(std::string(c.picture) + " tint r " + std::to_string(c.tint.r));
        sprite.setPicture(c.picture);
        sprite.setTint(c.tint);
        std::vector<vk::DrawQuad> quads;
        const bool drawn = vk::appendSpriteQuads(sprite, {}, 0.0f, atlas, quads);
        const vk::AtlasFrame* body = atlas.find(c.picture);
        EXPECT_EQ(drawn, body != nullptr);
        ASSERT_EQ(quads.size(), body ? (c.rim ? 2u : 1u) : 0u);
        if (!body) continue;
        EXPECT_EQ(quads[0].tint, c.tint);
        if (!c.rim) continue;
        const vk::AtlasFrame* rim = atlas.find(std::string(c.picture) + "_rim");
        const vk::DrawQuad& r = quads[1];
        EXPECT_EQ(r.srcX, rim->x);
        EXPECT_EQ(r.srcY, rim->y);
        // The rim stays white but takes the tint's alpha, so it fades together with the sprite.
        EXPECT_EQ(r.tint, (vk::Color{1, 1, 1, c.tint.a}));
        EXPECT_FLOAT_EQ(r.x, quads[0].x);
        EXPECT_FLOAT_EQ(r.w, quads[0].w);
    }
}

TEST_F(DrawScene, SpriteGeometryFollowsPpuPivotScaleOffsetAndFlip) {
    vk::Object& o = sprite("hero", 0, {3, -9, 0});
    o.sprite->scale = {2, 1};
    o.sprite->offset = {0, 0.5f};
    o.sprite->setTint({1, 0, 0, 0.5f});
    auto list = build();
    ASSERT_EQ(list.quads.size(), 1u);
    const vk::DrawQuad& q = list.quads[0];
    // 32x8 px at 16 ppu is 2 x 0.5 units; scale 2 makes it 4 wide; pivot at the bottom centre.
    EXPECT_FLOAT_EQ(q.w, 4.0f);
    EXPECT_FLOAT_EQ(q.h, 0.5f);
    // The left edge is the object's x less half the scaled width, 3 - 2 = 1. The bottom is -9 plus
    // the offset of 0.5, as the pivot lies on the bottom edge.
    EXPECT_FLOAT_EQ(q.x, 1.0f);
    EXPECT_FLOAT_EQ(q.y, -8.5f);
    EXPECT_EQ(q.srcW, 32);
    EXPECT_EQ(q.srcH, 8);
    EXPECT_FALSE(q.flipX);
    EXPECT_EQ(q.tint, (vk::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(list.clear, (vk::Color{0, 0, 0, 1}));

    o.sprite->flipX = true;
    EXPECT_TRUE(build().quads[0].flipX);
    o.sprite->setVisible(false);
    EXPECT_TRUE(build().quads.empty());
    // Shown again before the object is switched off, so the empty list that follows can only be
    // due to the inactive object.
    o.sprite->setVisible(true);
    o.setActive(false);
    EXPECT_TRUE(build().quads.empty());
}

// The sprite turns with its object about the object's position, offset and all, as its colliders do.
TEST_F(DrawScene, RotatedSpriteCornersTurnAboutTheObject) {
    struct Case {
        const char* name;
        float rotation;
        vk::Vec2 offset;
        std::array<vk::Vec2, 4> corners;  // lower left, lower right, upper right, upper left unturned
    };
    // Hero is 2 x 0.5 units with its pivot at the bottom centre; the object stands at (3, -9).
    const Case cases[] = {
        {"unturned", 0, {0, 0}, {{{2, -9}, {4, -9}, {4, -8.5f}, {2, -8.5f}}}},
        {"quarter turn left", 90, {0, 0}, {{{3, -10}, {3, -8}, {2.5f, -8}, {2.5f, -10}}}},
        {"quarter turn right", -90, {0, 0}, {{{3, -8}, {3, -10}, {3.5f, -10}, {3.5f, -8}}}},
        {"half turn with an offset", 180, {0, 0.5f}, {{{4, -9.5f}, {2, -9.5f}, {2, -10}, {4, -10}}}},
    };
    vk::Object& o = sprite("hero", 0, {3, -9, 0});
    // A left quarter turn takes an offset (x, y) from the object to (-y, x). The lower left corner
    // at (-1, 0) goes to (0, -1), which is (3, -10) in the world. Corners keep their unturned
    // names, so after a half turn the first one lies on the right.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o.setRotation(c.rotation);
        o.sprite->offset = c.offset;
        auto list = build();
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_FLOAT_EQ(list.quads[0].rotation, c.rotation);
        const auto got = vk::quadCorners(list.quads[0]);
        for (std::size_t i = 0; i < 4; ++i) {
            // A near check, because the sine and cosine of a quarter turn are not exact in
            // floating point.
            EXPECT_NEAR(got[i].x, c.corners[i].x, 1e-5f) << "corner " << i;
            EXPECT_NEAR(got[i].y, c.corners[i].y, 1e-5f) << "corner " << i;
        }
    }
}

TEST_F(DrawScene, SortedByOrderTiesKeepCreationOrder) {
    sprite("back", 5, {-10, 0, 0});
    sprite("front", 20, {10, 0, 0});
    sprite("middleA", 10, {-1, 0, 0});
    vk::Object& panel = make("panel", {0, 5, 0});
    panel.image = std::make_unique<vk::Image>();
    panel.image->order = 10;  // ties with middleA, made later
    panel.image->size = {2, 2};
    sprite("floor", -3, {0, -10, 0});

    auto list = build();
    ASSERT_EQ(list.quads.size(), 5u);
    std::vector<float> xs;
    // The centre's x tells the quads apart, as Hero's pivot lies halfway across and an image is
    // centred on its object.
    for (const auto& q : list.quads) xs.push_back(q.x + q.w * 0.5f);
    // In rising order: floor (-3), back (5), middleA and then panel (both 10, in order of
    // creation), front (20).
    EXPECT_EQ(xs, (std::vector<float>{0, -10, -1, 0, 10}));
    EXPECT_EQ(list.quads[3].srcW, 0);  // the picture-less image is a plain rectangle
    EXPECT_FLOAT_EQ(list.quads[3].y, 4.0f);
}

// Checks that the quads tile [left, left + w] x [bottom, bottom + h] exactly, each with a
// whole-pixel source inside the picture.
void expectCovers(const std::vector<vk::DrawQuad>& quads, const vk::AtlasFrame& f, float left, float bottom,
                  float w, float h) {
    // Adds up the areas as well as checking the bounds: a gap makes the sum too small and an
    // overlap too large. The sum is a double because some callers pass thousands of tiny quads.
    double area = 0;
    for (const auto& q : quads) {
        EXPECT_GE(q.x, left - 1e-4f);
        EXPECT_LE(q.x + q.w, left + w + 1e-4f);
        EXPECT_GE(q.y, bottom - 1e-4f);
        EXPECT_LE(q.y + q.h, bottom + h + 1e-4f);
        EXPECT_GE(q.srcX, f.x);
        EXPECT_LE(q.srcX + q.srcW, f.x + f.w);
        EXPECT_GE(q.srcY, f.y);
        EXPECT_LE(q.srcY + q.srcH, f.y + f.h);
        // A source width of 0 stands for a plain rectangle without a picture, so a textured quad
        // must never have it.
        EXPECT_GT(q.srcW, 0);
        area += static_cast<double>(q.w) * q.h;
    }
    EXPECT_NEAR(area, static_cast<double>(w) * h, 1e-3);
}

TEST_F(DrawScene, RepeatingImageSplitsIntoWholePixelTiles) {
    vk::Object& bg = make("bg", {0, 0, 0});
    bg.image = std::make_unique<vk::Image>();
    bg.image->picture = "Stripe";  // 4 x 2 px, repeating
    bg.image->size = {8, 2};
    bg.image->rect = {0.5f, 0, 2, 1};  // texture x from 2 px to 10 px over 8 units
    const vk::AtlasFrame& f = *atlas.find("Stripe");

    auto quads = build().quads;
    // The stretch from 2 px to 10 px is cut where copies of the 4 px picture meet, at 4 and 8,
    // giving pieces of 2, 4 and 2 px. Here one pixel is one unit wide, so the widths on screen are
    // the same numbers.
    ASSERT_EQ(quads.size(), 3u);
    const int srcX[] = {2, 0, 0}, srcW[] = {2, 4, 2};
    const float x[] = {-4, -2, 2}, w[] = {2, 4, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quads[i].srcX - f.x, srcX[i]);
        EXPECT_EQ(quads[i].srcW, srcW[i]);
        EXPECT_FLOAT_EQ(quads[i].x, x[i]);
        EXPECT_FLOAT_EQ(quads[i].w, w[i]);
        EXPECT_EQ(quads[i].srcH, 2);
        EXPECT_FLOAT_EQ(quads[i].y, -1.0f);
    }
    expectCovers(quads, f, -4, -1, 8, 2);

    // Scrolled by a fraction of a pixel: partly seen pixels get their own one-pixel quads.
    bg.image->rect = {0.1f, 0, 1, 1};  // from 0.4 px to 4.4 px
    quads = build().quads;
    expectCovers(quads, f, -4, -1, 8, 2);
    // One copy over 8 units makes a pixel 2 units wide. The stretch from 0.4 to 4.4 px gives 0.6
    // px of the first pixel, then pixels 1 to 3 whole, then 0.4 px of the next copy's first: 1.2 +
    // 6 + 0.8 units.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].srcX - f.x, 0);
    EXPECT_EQ(quads[0].srcW, 1);
    EXPECT_NEAR(quads[0].w, 1.2f, 1e-4f);  // 0.6 px of 4 px over 8 units
    EXPECT_EQ(quads[1].srcX - f.x, 1);
    EXPECT_EQ(quads[1].srcW, 3);
    EXPECT_EQ(quads[2].srcX - f.x, 0);
    EXPECT_EQ(quads[2].srcW, 1);

    // Tiled in both directions, and a vertical rect counts rows up from the bottom.
    bg.image->rect = {0, 0.5f, 1, 1};
    quads = build().quads;
    expectCovers(quads, f, -4, -1, 8, 2);
    ASSERT_EQ(quads.size(), 2u);
    // Half a picture up: the image's lower half shows the picture's top row (atlas row 0).
    EXPECT_EQ(quads[0].srcY - f.y, 0);
    EXPECT_FLOAT_EQ(quads[0].y, -1.0f);
    // The upper half runs on into the next copy and shows that copy's bottom row, which is atlas
    // row 1, because atlas rows count downwards.
    EXPECT_EQ(quads[1].srcY - f.y, 1);
    EXPECT_FLOAT_EQ(quads[1].y, 0.0f);
}

// A behaviour can set any rectangle at run time; a runaway one is cut to a screenful of copies
// (4096 in all) spread over the whole image, instead of costing a quad per copy asked for.
TEST_F(DrawScene, RunawayTextureRectangleIsCutToAScreenfulOfCopies) {
    vk::Object& bg = make("bg", {0, 0, 0});
    bg.image = std::make_unique<vk::Image>();
    bg.image->picture = "Stripe";  // 4 x 2 px, repeating: one quad per whole copy
    bg.image->size = {8, 2};
    const vk::AtlasFrame& f = *atlas.find("Stripe");
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        vk::TextureRect rect;
        size_t quads;  // exactly this many
    };
    // The limit is on copies in total, so a single row may have all 4096, while a rectangle that
    // is too large both ways ends at 64 x 64; a hundred across is then cut to 64 as well. Infinite
    // width is treated like any huge one, but a height that is not a number draws nothing.
    const Case cases[] = {
        {"64 x 64 copies are drawn in full", {0, 0, 64, 64}, 64 * 64},
        {"a long strip keeps its 4096 copies", {0, 0, 4096, 1}, 4096},
        {"a million copies across", {0, 0, 1e6f, 1}, 4096},
        {"a million copies across, half a copy up", {0, 0, 1e6f, 0.5f}, 4096},
        {"a million copies each way", {0, 0, 1e6f, 1e6f}, 64 * 64},
        {"a hundred across, a million up", {0, 0, 100, 1e6f}, 64 * 64},
        {"endless width", {0, 0, inf, 1}, 4096},
        {"a huge width and no height", {0, 0, 1e9f, nan}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bg.image->rect = c.rect;
        const auto quads = build().quads;
        ASSERT_EQ(quads.size(), c.quads);
        // The copies that are left must still fill the 8 x 2 image: 4096 across makes each 8 /
        // 4096 units wide. With no quads there is nothing to cover.
        if (c.quads > 0) expectCovers(quads, f, -4, -1, 8, 2);
    }
}

TEST_F(DrawScene, NonRepeatingImageIsClippedToItsPicture) {
    vk::Object& o = make("photo", {0, 0, 0});
    o.image = std::make_unique<vk::Image>();
    o.image->picture = "Photo";
    o.image->size = {4, 2};
    o.image->rect = {0.5f, 0, 1, 1};  // the right half of the picture, then nothing
    auto quads = build().quads;
    // The rectangle asks for 2 px to 6 px, but the picture ends at 4. Half of the 4-unit image is
    // drawn, from -2 to 0, and the rest stays empty instead of wrapping round.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].srcW, 2);
    EXPECT_FLOAT_EQ(quads[0].x, -2.0f);
    EXPECT_FLOAT_EQ(quads[0].w, 2.0f);
}

// ---------------------------------------------------------------------------------------------
// The font

class FontTest : public ::testing::Test {
protected:
    // Loads the font once for the whole suite. The outcome is kept in ok and report, so each test
    // can assert it and show the parse errors itself.
    static void SetUpTestSuite() {
        atlas = std::make_unique<vk::Atlas>();
        std::vector<vk::AssetError> errors;
        const std::string path = std::string(VARKUN_SOURCE_DIR) + "/assets/fonts/font.sheet";
        ok = atlas->addSheet(readFile(path), path, errors);
        report = describeAll(errors);
        atlas->pack();
    }
    static void TearDownTestSuite() { atlas.reset(); }
    // Static because the suite's set-up has no fixture object: each test gets a new instance, and
    // the atlas has to be shared by them all.
    static std::unique_ptr<vk::Atlas> atlas;
    static bool ok;
    static std::string report;
};
std::unique_ptr<vk::Atlas> FontTest::atlas;
bool FontTest::ok = false;
std::string FontTest::report;

TEST_F(FontTest, SheetHasEveryGlyphWeNeed) {
    ASSERT_TRUE(ok) << report;
    std::vector<char32_t> needed;
    for (char32_t c = 32; c <= 126; ++c) needed.push_back(c);
    for (char32_t c : vk::decodeUtf8("áéíóúñÁÉÍÓÚÑ¡¿ü")) needed.push_back(c);
    // 95 printable ASCII codes and 15 Spanish characters. Without this count, a decoder that lost
    // letters would only shorten the list and the loop would still pass.
    EXPECT_EQ(needed.size(), 95u + 15u);
    for (char32_t c : needed) {
        const vk::AtlasFrame* f = atlas->find(vk::glyphName(c));
        ASSERT_NE(f, nullptr) << "no glyph for U+" << static_cast<unsigned>(c);
        EXPECT_EQ(f->h, vk::FontMetrics::kCell) << "U+" << static_cast<unsigned>(c);
        // Every glyph but the space has ink.
        bool ink = false;
        for (int y = 0; y < f->h; ++y)
            for (int x = 0; x < f->w; ++x) ink = ink || atlas->pixel(f->x + x, f->y + y) != 0;
        // The space needs a frame although it is blank; any other glyph without ink would be an
        // invisible letter.
        EXPECT_EQ(ink, c != U' ') << "U+" << static_cast<unsigned>(c);
    }
}

// The ink columns of a one-line text, left to right: '#' where any row has ink.
std::string inkColumns(std::string_view text, const vk::Atlas& atlas) {
    // At size 7 one unit is one font pixel, so a quad's x rounds straight to a column index. Left
    // alignment at the origin keeps those indices from going below zero. Rows are merged, so the
    // result compares widths and gaps, not heights.
    vk::TextLayoutStyle style;
    style.size = 7.0f;  // one world unit per font pixel
    style.align = vk::TextAlign::Left;
    style.color = {1, 1, 1, 1};
    std::vector<vk::DrawQuad> quads;
    vk::layoutText(text, style, {0, 0}, atlas, quads);
    std::string cols;
    for (const vk::DrawQuad& q : quads)
        for (int x = 0; x < q.srcW; ++x) {
            bool ink = false;
            for (int y = 0; y < q.srcH; ++y) ink = ink || atlas.pixel(q.srcX + x, q.srcY + y) != 0;
            const auto at = static_cast<std::size_t>(std::lround(q.x)) + static_cast<std::size_t>(x);
            // Grows the string to reach this column and fills the gap with '.', so columns between
            // two quads count as blank.
            if (cols.size() <= at) cols.resize(at + 1, '.');
            if (ink) cols[at] = '#';
        }
    return cols;
}

// Marks that a text may set side by side must not run together into another glyph.
TEST_F(FontTest, NeighboursDoNotReadAsAnotherGlyph) {
    ASSERT_TRUE(ok) << report;
    struct Pair {
        const char* twoMarks;
        const char* oneGlyph;
    };
    for (const Pair& p : {Pair{"''", "\""}, Pair{"''Trelbix''", "\"Trelbix\""}}) {
        EXPECT_NE(inkColumns(p.twoMarks, *atlas), inkColumns(p.oneGlyph, *atlas)) << p.twoMarks;
    }
    // Two apostrophes stand clearly apart: more blank columns between them than inside a quote.
    const std::string two = inkColumns("''", *atlas);
    const std::string quote = inkColumns("\"", *atlas);
    // Counts the columns strictly between the first and the last inked one: "#..#" gives 3 - 0 - 1
    // = 2. The string must contain at least one '#'.
    const auto gap = [](const std::string& c) { return c.rfind('#') - c.find('#') - 1; };
    EXPECT_GT(gap(two), gap(quote) + 1) << two << " vs " << quote;
}

TEST_F(FontTest, LayoutPlacesGlyphsByAlignmentAndLines) {
    ASSERT_TRUE(ok) << report;
    vk::TextLayoutStyle style;
    style.size = 7.0f;  // one world unit per font pixel
    style.align = vk::TextAlign::Left;
    style.color = {0, 1, 0, 1};
    std::vector<vk::DrawQuad> quads;
    vk::layoutText("AB", style, {10, 0}, *atlas, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].x, 10.0f);
    EXPECT_FLOAT_EQ(quads[1].x, 16.0f);  // 5 px and a gap
    // One line's capitals are centred on the position: baseline at -3.5, cell from 2 px below it.
    EXPECT_FLOAT_EQ(quads[0].y, -5.5f);
    EXPECT_FLOAT_EQ(quads[0].h, 12.0f);
    EXPECT_EQ(quads[0].tint, style.color);

    // "AB" is 5 + 1 + 5 = 11 px wide, with no gap after the last letter, so centring starts it at
    // -5.5 and right alignment at -11.
    const struct {
        vk::TextAlign align;
        float firstX;
    } aligns[] = {{vk::TextAlign::Left, 0}, {vk::TextAlign::Center, -5.5f}, {vk::TextAlign::Right, -11}};
    for (const auto& a : aligns) {
        style.align = a.align;
        quads.clear();
        vk::layoutText("AB", style, {0, 0}, *atlas, quads);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_FLOAT_EQ(quads[0].x, a.firstX) << static_cast<int>(a.align);
    }

    // '\n' and wrapping both start a new line 11 px lower; the block stays centred.
    style.align = vk::TextAlign::Left;
    quads.clear();
    vk::layoutText("A\nB", style, {0, 0}, *atlas, quads);
    ASSERT_EQ(quads.size(), 2u);
    // The block is 18 px high: 7 for capitals and 11 for the step to the second line. Centred, it
    // runs from 9 to -9, so the first baseline is at 2, and the cell, starting 2 px below its
    // baseline, has its lower edge at 0.
    EXPECT_FLOAT_EQ(quads[0].y - quads[1].y, 11.0f);
    EXPECT_FLOAT_EQ(quads[0].y, 0.0f);  // block of 18 px: caps from 9 down to the baseline at 2

    style.wrapWidth = 12.0f;  // "AB" fits (11), "AB C" does not
    auto lines = vk::breakLines("AB CD EFGHIJ", style, *atlas);
    // "AB" and "CD" take a line each, and the six-letter word, too long for any line, takes the
    // other three.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].glyphs, (std::vector<char32_t>{U'A', U'B'}));
    // The space where the line breaks belongs to neither line, so it does not shift the next
    // line's start or add to the width of 11.
    EXPECT_EQ(lines[1].glyphs, (std::vector<char32_t>{U'C', U'D'}));
    EXPECT_EQ(lines[2].glyphs, (std::vector<char32_t>{U'E', U'F'}));  // a long word breaks between letters
    EXPECT_FLOAT_EQ(lines[0].width, 11.0f);
}

TEST_F(FontTest, Utf8SpanishLettersAndUnknownGlyphs) {
    ASSERT_TRUE(ok) << report;
    // The result holds code points, not bytes: each Spanish character here is two bytes in UTF-8
    // but one entry.
    EXPECT_EQ(vk::decodeUtf8("¿Ñú?"), (std::vector<char32_t>{0xBF, 0xD1, 0xFA, U'?'}));
    vk::TextLayoutStyle style;
    style.size = 7.0f;
    std::vector<vk::DrawQuad> quads;
    vk::layoutText("ñ\xE2\x82\xAC", style, {0, 0}, *atlas, quads);  // ñ and a euro sign we don't draw
    ASSERT_EQ(quads.size(), 2u);
    // A glyph's frame is named by its code point in decimal: 241 is ñ, and 63 is the question mark
    // that stands in for a character the font lacks.
    const vk::AtlasFrame* enye = atlas->find("font/241");
    const vk::AtlasFrame* question = atlas->find("font/63");
    EXPECT_EQ(quads[0].srcX, enye->x);
    EXPECT_EQ(quads[1].srcX, question->x);
    // 0xFF can never occur in valid UTF-8. It becomes the replacement character U+FFFD, and the
    // text before it is kept.
    EXPECT_EQ(vk::decodeUtf8("a\xFF"), (std::vector<char32_t>{U'a', 0xFFFD}));
}

}  // namespace
