#pragma once
// Builds a throw-away assets folder for a test: write files by relative path, load, inspect errors.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"

namespace testing_support {

class TempAssets {
public:
    TempAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("varkun-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void write(const std::string& relative, const std::string& text) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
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
