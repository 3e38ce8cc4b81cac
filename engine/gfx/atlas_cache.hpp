#pragma once
// The packed atlas kept on disk: a start whose sheets are all unchanged reads the texture and
// its frame table back instead of parsing and packing the sheets again.
#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

class Atlas;

// What the cached atlas was made from: every sheet's place and bytes, in load order, and the
// format of the file. A different set of sheets, or one byte changed, is a different key.
class AtlasCacheKey {
public:
    void add(std::string_view name, std::string_view bytes);
    std::uint64_t value() const { return hash_; }
    std::uint64_t bytes() const { return bytes_; }

private:
    std::uint64_t hash_ = 0x9e3779b97f4a7c15ULL;
    std::uint64_t bytes_ = 0;
};

// The cache file for `key` in `folder`.
std::string atlasCachePath(const std::string& folder, const AtlasCacheKey& key);
// Fills an empty `atlas` from the file at `path` when it was written for `key`. A file that is
// missing, of another key or version, truncated or damaged leaves the atlas untouched: false.
bool readAtlasCache(const std::string& path, const AtlasCacheKey& key, Atlas& atlas);
// Stores a packed atlas whose pixels are still held, written aside and renamed into place (two
// starts at once each put a whole file there). Older cache files in the folder beyond the few
// most recent go. False with the reason in `error`; the game goes on without the cache.
bool writeAtlasCache(const std::string& folder, const AtlasCacheKey& key, const Atlas& atlas,
                     std::string& error);

}  // namespace vk
