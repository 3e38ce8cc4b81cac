#include "app/web/save_sync.hpp"

#include <emscripten.h>

#include <filesystem>
#include <string>

namespace varkun {

namespace {

// web/pre.js keeps copies from overlapping.
EM_JS(void, copySaveFolder, (), { Module.varkunCopySave(); });

}  // namespace

std::string SaveSync::signature() const {
    // Names, sizes and times of change: every commit changes the database's time (MEMFS keeps it
    // in milliseconds) and most change its size.
    namespace fs = std::filesystem;
    std::string s;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const auto size = static_cast<unsigned long long>(it->is_regular_file(ec) ? it->file_size(ec) : 0);
        const auto time =
            static_cast<long long>(fs::last_write_time(it->path(), ec).time_since_epoch().count());
        s += it->path().filename().string() + ':' + std::to_string(size) + ':' + std::to_string(time) + ';';
    }
    return s;
}

void SaveSync::afterTick() {
    std::string now = signature();
    if (now == copied_) return;
    copied_ = std::move(now);
    copySaveFolder();
}

void SaveSync::flush() {
    copied_ = signature();
    copySaveFolder();
}

}  // namespace varkun
