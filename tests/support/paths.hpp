#pragma once
// Where tests find the game's assets and their own layer, and where they put throw-away files.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace testing_support {

inline std::string sourcePath(const std::string& relative) {
    return std::string(VARKUN_SOURCE_DIR) + "/" + relative;
}
// The game's own assets: tests run on the real templates, clips, sheets and animation sets.
inline std::string gameAssets() {
    return sourcePath("assets");
}
// Test scenes and test-only pictures, animations and clips, loaded over the game's assets.
inline std::string testLayer() {
    return sourcePath("tests/fixtures/layer");
}
// Scenes that use behaviours only the in-process tests register (over the test layer).
inline std::string testBehaviourLayer() {
    return sourcePath("tests/fixtures/test_behaviours");
}

namespace detail {
// One folder per test process, removed when it exits.
struct TempRoot {
    std::filesystem::path dir;
    TempRoot() {
        dir = std::filesystem::temp_directory_path() / ("varkun-test-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
    }
    ~TempRoot() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
}  // namespace detail

// A fresh, empty folder for this test's files.
inline std::filesystem::path tempDir(const std::string& what = "files") {
    static detail::TempRoot root;
    static int counter = 0;
    auto dir = root.dir / (what + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}
// A path named `stem` in a fresh folder (nothing is there yet).
inline std::filesystem::path tempPath(const std::string& stem) {
    return tempDir() / stem;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace testing_support
