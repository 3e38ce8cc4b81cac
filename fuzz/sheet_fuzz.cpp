// Pixel-art sheets: the input is one or more sheets separated by "%%" lines, added to one Atlas
// and packed. A sheet is either refused with errors or adds frames that all land inside the
// packed texture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/gfx/atlas.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "sheet fuzz: %s\n", what);
    std::abort();
}

// The first frame names of the sheet, as they are written after "frame".
std::vector<std::string> frameNames(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = text.find("\nframe ", at)) != std::string::npos && out.size() < 64) {
        at += 7;
        const std::size_t end = text.find_first_of(" \t\r\n", at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto sheets = fuzz::splitParts(data, size, 4);
    vk::Atlas atlas;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        std::vector<vk::AssetError> errors;
        const std::string file = "sheet" + std::to_string(i) + ".sheet";
        const bool ok = atlas.addSheet(sheets[i], file, errors);
        if (ok != errors.empty()) fail("addSheet's result disagrees with its errors");
        for (const auto& e : errors)
            if (e.file != file || e.place.rfind("line ", 0) != 0) fail("an error without its file and line");
        if (ok)
            for (auto& n : frameNames("\n" + sheets[i])) names.push_back(std::move(n));
    }
    atlas.pack();
    if (atlas.pixels().size() !=
        static_cast<std::size_t>(atlas.width()) * static_cast<std::size_t>(atlas.height()))
        fail("the texture's size is not width x height");
    for (const auto& n : names) {
        const vk::AtlasFrame* f = atlas.find(n);
        if (!f) continue;  // a name the simple scan above got wrong
        if (f->x < 0 || f->y < 0 || f->w < 0 || f->h < 0 ||
            static_cast<long long>(f->x) + f->w > atlas.width() ||
            static_cast<long long>(f->y) + f->h > atlas.height())
            fail("a frame lies outside the packed texture");
    }
    return 0;
}
