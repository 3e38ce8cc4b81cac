// The packed atlas kept between starts: a warm start reads back exactly what parsing makes, and
// anything else (another set of sheets, a damaged file) parses again and puts a good file back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/gfx/atlas.hpp"
#include "tests/support/paths.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

namespace fs = std::filesystem;

// The sheets differ in ppu, pivot, alpha and repeat, so the comparison of frames has something to
// find in each of those fields. The second test also edits this text: its first "rry" must stay a
// pixel row.
constexpr const char* kCrates =
    "ppu 16\npivot 0.5 0\ncolor r #c04020\ncolor y #e0c04080\n\n"
    "frame crate\nrry\nryr\nyrr\n\nframe crate_small\nry\n\n"
    "repeat on\nppu 8\nframe stripes\nryry\nyryr\n";
constexpr const char* kGlyphs = "ppu 16\ncolor w #ffffff\n\nframe glyph_a\n.w.\nwww\nw.w\n";

struct Loaded {
    std::vector<std::string> errors;
    bool fromCache = false;
};

// Loads the roots into the given assets and returns what the tests compare. The registry stays
// empty, which is enough because the scene used here has a sprite and no behaviours. The cache
// folder has to be set before the load that uses it.
Loaded load(vk::Assets& assets, const std::vector<std::string>& roots, const std::string& cache) {
    vk::BehaviourRegistry registry;
    std::vector<vk::AssetError> errors;
    assets.setAtlasCacheFolder(cache);
    assets.load(roots, registry, errors);
    Loaded out;
    // Errors are kept as text, so that the lists of two loads can be compared with one EXPECT_EQ.
    for (const auto& e : errors) out.errors.push_back(e.describe());
    out.fromCache = assets.atlasFromCache();
    return out;
}

// Equal frame counts, and each wanted name found in the other atlas, together mean the same set of
// names. A failed ASSERT leaves only this helper; the calling test goes on.
void expectSameAtlas(const vk::Atlas& got, const vk::Atlas& want) {
    EXPECT_EQ(got.width(), want.width());
    EXPECT_EQ(got.height(), want.height());
    EXPECT_TRUE(got.pixels() == want.pixels());
    ASSERT_EQ(got.frames().size(), want.frames().size());
    for (const auto& [name, w] : want.frames()) {
        const vk::AtlasFrame* g = got.find(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->x, w.x) << name;
        EXPECT_EQ(g->y, w.y) << name;
        EXPECT_EQ(g->w, w.w) << name;
        EXPECT_EQ(g->h, w.h) << name;
        EXPECT_EQ(g->pixelsPerUnit, w.pixelsPerUnit) << name;
        EXPECT_EQ(g->pivot.x, w.pivot.x) << name;
        EXPECT_EQ(g->pivot.y, w.pivot.y) << name;
        EXPECT_EQ(g->repeat, w.repeat) << name;
    }
}

// Lists whatever is in the folder, not just finished cache files, so a count of one also shows
// that nothing else was left there. A folder that can't be opened gives an empty list instead of
// an exception.
std::vector<fs::path> cacheFiles(const std::string& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) out.push_back(entry.path());
    return out;
}

// One case's own files: a base root with a scene and two sheets, an empty layer root, and a cache
// folder. The scene uses only "crate", so the glyph sheet can be removed without leaving a missing
// picture.
struct Folders {
    testing_support::TempAssets base, layer;
    std::string cache = testing_support::tempDir("atlas-cache").string();
    Folders() {
        base.write("scenes/main.json", R"({"objects": [{"name": "box", "sprite": {"picture": "crate"}}]})");
        base.write("sprites/crates.sheet", kCrates);
        base.write("fonts/glyphs.sheet", kGlyphs);
    }
    ~Folders() {
        std::error_code ec;
        // The first load of a case must miss, so no cache may outlive its case. The error code
        // form keeps a failed removal from throwing out of the destructor, which would end the
        // program.
        fs::remove_all(cache, ec);
    }
};

// Each case loads four times: a reference, a cold start that writes the cache, a warm start after
// the damage, and one more start. The flag `hit` is about the third load only; the fourth must hit
// in every case, because a miss has to store a good file again.
TEST(AtlasCache, AWarmStartReadsWhatParsingMakesAndADamagedFileIsRebuilt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;  // done to the one cache file
        bool hit;
    };
    // The file must hold at least 7 bytes, as the size is unsigned and would wrap below zero.
    const auto truncate = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 7); };
    const auto rewrite = [](std::string bytes) {
        // The bytes are captured by copy, because the returned function runs long after the
        // parameter is gone.
        return [bytes](const fs::path& file) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        };
    };
    // A byte at `offset` from the start, or from the end when negative.
    const auto flipByte = [](std::intmax_t offset) {
        return [offset](const fs::path& file) {
            // Opening for both reading and writing keeps the contents; opening for output alone
            // would empty the file.
            std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
            const auto size = static_cast<std::streamoff>(fs::file_size(file));
            // In a file of 1000 bytes, -3 gives 997, the third byte from the end, while 8 gives
            // the ninth byte.
            const auto at = offset < 0 ? size + offset : static_cast<std::streamoff>(offset);
            f.seekg(at);
            // The exclusive or flips one bit, so the byte changes whatever its value was.
            const char c = static_cast<char>(f.get() ^ 0x10);
            // Reading moved the position on by one, and a file stream needs a seek between a read
            // and a write.
            f.seekp(at);
            f.put(c);
        };
    };
    // The offsets are fixed places in the cache file, and each name says what the flip is meant to
    // hit. If the layout of the file changes, they have to move with it.
    const std::vector<Case> cases = {
        {"untouched", [](const fs::path&) {}, true},
        {"truncated", truncate, false},
        {"empty", rewrite(""), false},
        {"garbage", rewrite(std::string(4096, '\x5a')), false},
        {"another format version", flipByte(8), false},
        {"another key", flipByte(13), false},
        {"a frame's name changed", flipByte(60), false},
        {"a pixel changed", flipByte(-3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        // Separate objects, so that nothing can pass from one start to the next except through the
        // cache folder.
        vk::Assets parsed, cold, warm, again;
        const Loaded p = load(parsed, {folders.base.path()}, "");
        ASSERT_TRUE(p.errors.empty()) << p.errors.front();
        const Loaded first = load(cold, {folders.base.path()}, folders.cache);
        ASSERT_TRUE(first.errors.empty()) << first.errors.front();
        EXPECT_FALSE(first.fromCache);
        expectSameAtlas(cold.atlas(), parsed.atlas());
        const auto files = cacheFiles(folders.cache);
        // The damage below is done to the first file listed, which is only the right one if there
        // is just one.
        ASSERT_EQ(files.size(), 1u);

        c.damage(files.front());
        const Loaded second = load(warm, {folders.base.path()}, folders.cache);
        EXPECT_TRUE(second.errors.empty());
        EXPECT_EQ(second.fromCache, c.hit);
        expectSameAtlas(warm.atlas(), parsed.atlas());
        // The next start reads the file this one put back.
        EXPECT_TRUE(load(again, {folders.base.path()}, folders.cache).fromCache);
        expectSameAtlas(again.atlas(), parsed.atlas());

        // A frame made by code, packed after a warm start, lands where it does after a parse.
        const std::vector<std::uint32_t> blue(6, vk::Atlas::rgba(0, 0, 255, 255));
        // Packing again needs more than the finished picture: the atlas read from the file must
        // place old and new frames just as the parsed one does.
        for (vk::Atlas* atlas : {&parsed.atlas(), &again.atlas()}) {
            atlas->addFrame("generated", 3, 2, blue, 16.0f);
            EXPECT_TRUE(atlas->pack());
        }
        expectSameAtlas(again.atlas(), parsed.atlas());
    }
}

// A cold start stores the base set, then the set changes. The reference is parsed after the
// change, since the warm start must match the new sheets and not the stored ones.
TEST(AtlasCache, AnotherSetOfSheetsParsesAgain) {
    struct Case {
        const char* name;
        std::function<void(Folders&)> change;
        // When set, the layer root is given after the base root. Replacing a sheet there with the
        // same bytes still has to hit, so which root a sheet comes from must not matter.
        bool layered;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](Folders&) {}, false, true},
        {"one pixel of a sheet",
         [](Folders& f) {
             std::string text = kCrates;
             // The top row of "crate" turns from "rry" into "yry". The text keeps its length and
             // still parses, so only the content tells the two sheets apart.
             text[text.find("rry")] = 'y';
             f.base.write("sprites/crates.sheet", text);
         },
         false, false},
        {"a sheet removed", [](Folders& f) { fs::remove(f.base.file("fonts/glyphs.sheet")); }, false, false},
        {"a layer adds a sheet",
         [](Folders& f) { f.layer.write("sprites/more.sheet", "ppu 16\ncolor w #ffffff\n\nframe dot\nw\n"); },
         true, false},
        {"a layer replaces a sheet with the same bytes",
         [](Folders& f) { f.layer.write("sprites/crates.sheet", kCrates); }, true, true},
        {"a layer replaces a sheet with others",
         [](Folders& f) {
             f.layer.write("sprites/crates.sheet", std::string(kCrates) + "\nframe more\nr\n");
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        vk::Assets cold, parsed, warm;
        ASSERT_TRUE(load(cold, {folders.base.path()}, folders.cache).errors.empty());
        c.change(folders);
        std::vector<std::string> roots{folders.base.path()};
        if (c.layered) roots.push_back(folders.layer.path());
        ASSERT_TRUE(load(parsed, roots, "").errors.empty());
        const Loaded second = load(warm, roots, folders.cache);
        EXPECT_TRUE(second.errors.empty());
        EXPECT_EQ(second.fromCache, c.hit);
        expectSameAtlas(warm.atlas(), parsed.atlas());
    }
}

TEST(AtlasCache, ABrokenSheetIsAlwaysParsedAndReportedAsWithoutTheCache) {
    Folders folders;
    vk::Assets cold;
    ASSERT_TRUE(load(cold, {folders.base.path()}, folders.cache).errors.empty());
    // This sheet is well formed by itself; its fault is the name "crate", which crates.sheet
    // already uses.
    folders.base.write("sprites/broken.sheet", "ppu 16\ncolor w #ffffff\n\nframe crate\nw\n");
    vk::Assets plain, cached, again;
    const Loaded without = load(plain, {folders.base.path()}, "");
    ASSERT_FALSE(without.errors.empty());
    // The first round shows that the file stored for the good set is not used; the second shows
    // that the first round stored nothing that could be read back.
    for (vk::Assets* assets : {&cached, &again}) {
        const Loaded with = load(*assets, {folders.base.path()}, folders.cache);
        EXPECT_EQ(with.errors, without.errors);
        EXPECT_FALSE(with.fromCache);
        expectSameAtlas(assets->atlas(), plain.atlas());
    }
    // Nothing was stored for the broken set: only the first start's file is there.
    EXPECT_EQ(cacheFiles(folders.cache).size(), 1u);
}

TEST(AtlasCache, StartsAtOnceEachLeaveAWholeFile) {
    Folders folders;
    vk::Assets parsed;
    const Loaded p = load(parsed, {folders.base.path()}, "");
    ASSERT_TRUE(p.errors.empty()) << p.errors.front();
    // The vector gets its full size here and never grows, so the references held by the threads
    // stay valid.
    std::vector<vk::Assets> starts(4);
    std::vector<std::thread> threads;
    for (vk::Assets& assets : starts)
        threads.emplace_back([&] { load(assets, {folders.base.path()}, folders.cache); });
    // The threads use `starts` and `folders` by reference, so all must finish before the results
    // are read or the test ends.
    for (std::thread& t : threads) t.join();
    for (const vk::Assets& assets : starts) expectSameAtlas(assets.atlas(), parsed.atlas());
    vk::Assets warm;
    EXPECT_TRUE(load(warm, {folders.base.path()}, folders.cache).fromCache);
    expectSameAtlas(warm.atlas(), parsed.atlas());
    // No temporary file is left beside the cache.
    EXPECT_EQ(cacheFiles(folders.cache).size(), 1u);
}

}  // namespace
