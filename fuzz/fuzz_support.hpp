#pragma once
// Small helpers shared by the fuzz targets: splitting one input into parts, a scratch folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// One input may carry several files, separated by a line holding only "%%".
inline std::vector<std::string> splitParts(const std::uint8_t* data, std::size_t size, std::size_t most) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator = "\n%%\n";
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (parts.size() + 1 < most) {
        const std::size_t at = text.find(kSeparator, from);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(from, at - from));
        from = at + kSeparator.size();
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

inline std::string asText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own, under VARKUN_FUZZ_SCRATCH (scripts/fuzz sets it) or /dev/shm;
// removed at exit.
inline const std::filesystem::path& scratchFolder(const std::string& target) {
    // Kept on the heap so the exit handler never sees it destroyed.
    static const std::filesystem::path* root = [&] {
        namespace fs = std::filesystem;
        const char* env = std::getenv("VARKUN_FUZZ_SCRATCH");
        std::error_code ec;
        fs::path base = env && *env                        ? fs::path(env)
                        : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                           : fs::temp_directory_path();
        auto* dir = new fs::path(base / ("varkun-fuzz-" + target + "-" + std::to_string(::getpid())));
        fs::remove_all(*dir, ec);
        fs::create_directories(*dir);
        return dir;
    }();
    static const bool cleanup = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(*root, ignored);
               }) == 0;
    }();
    (void)cleanup;
    return *root;
}

inline void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string sourcePath(const std::string& relative) {
    return std::string(VARKUN_SOURCE_DIR) + "/" + relative;
}

}  // namespace fuzz
