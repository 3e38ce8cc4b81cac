#pragma once
// Builds a throw-away assets folder for a test: write files by relative path, load, inspect errors.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "tests/support/paths.hpp"

namespace testing_support {

class TempAssets {
public:
    TempAssets() : root_(tempDir("assets")) { std::filesystem::create_directories(root_ / "scenes"); }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void write(const std::string& relative, const std::string& text) const {
        writeFile(root_ / relative, text);
    }
    std::string path() const { return root_.string(); }
    std::string file(const std::string& relative) const { return (root_ / relative).string(); }

    // Loads the folder; returns every error text.
    std::vector<std::string> load(vk::Assets& assets, const vk::BehaviourRegistry& registry) const {
        std::vector<vk::AssetError> errors;
        assets.load(root_.string(), registry, errors);
        std::vector<std::string> out;
        for (const auto& e : errors) out.push_back(e.describe());
        return out;
    }

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
