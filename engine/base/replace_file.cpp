#include "engine/base/replace_file.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace vk {

namespace fs = std::filesystem;

namespace {

struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// ".NAME.NUMBER.tmp" in the target's folder: a rename within one folder never copies.
std::string temporaryBeside(const fs::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto now =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Cut short so a long target name still leaves room for the suffix within a name's limit.
    // Appended piece by piece: GCC 12 warns falsely on `"." + std::string&&` here.
    std::string name(".");
    name += target.filename().string().substr(0, 64);
    for (const std::string& piece : {std::string("."), std::to_string(now % 1000000007ull), std::string("-"),
                                     std::to_string(counter++), std::string("-"), std::to_string(attempt)})
        name += piece;
    name += ".tmp";
    return (target.parent_path() / name).string();
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, std::string& error) {
    return replaceFileFromParts(path, {bytes}, error);
}

bool replaceFileFromParts(const std::string& path, std::initializer_list<std::string_view> parts,
                          std::string& error) {
    const fs::path target(path);
    if (target.filename().empty()) {
        error = path + ": not a file name";
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        error = path + ": is a folder";
        return false;
    }
    std::string temp;
    std::unique_ptr<std::FILE, Close> out;
    for (unsigned attempt = 0; attempt < 100 && !out; ++attempt) {
        temp = temporaryBeside(target, attempt);
        // "x": only a file we create ourselves, never one that is already there.
        out.reset(std::fopen(temp.c_str(), "wbx"));
        if (!out && errno != EEXIST) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!out) {
        error = path + ": cannot make a temporary file beside it";
        return false;
    }
    bool ok = true;
    for (std::string_view bytes : parts)
        ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    ok = std::fflush(out.get()) == 0 && ok;
    int why = ok ? 0 : errno;
    if (std::fclose(out.release()) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        std::remove(temp.c_str());
        error = path + ": " + std::strerror(why != 0 ? why : EIO);
    }
    return ok;
}

}  // namespace vk
