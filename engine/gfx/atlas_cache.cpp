/*
 * Keeps a packed atlas as one binary file, so a later start with the same sheets can take it back
 * whole. A caller feeds the sheets to an AtlasCacheKey and passes that key to readAtlasCache with
 * the path atlasCachePath makes of it; after a miss, and once the atlas is packed, writeAtlasCache
 * stores the file and prunes old ones. Writer and reader must agree field by field: what putU32,
 * putU64 and putFloat append, Reader takes back in the same order.
 */
#include "engine/gfx/atlas_cache.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/base/hash.hpp"
#include "engine/base/replace_file.hpp"
#include "engine/gfx/atlas.hpp"

namespace vk {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the parser, the packer or this file's layout changes what a cache holds.
constexpr std::uint32_t kFormatVersion = 1;
// Eight bytes with no terminator, so it is appended and compared with an explicit length.
constexpr char kMagic[8] = {'V', 'K', 'A', 'T', 'L', 'A', 'S', '\n'};
// cacheFiles recognises files by this prefix and the extension; after a change to either, files
// under the old name are no longer pruned.
constexpr const char* kPrefix = "atlas-";
constexpr const char* kExtension = ".cache";
// A developer changing sheets leaves a file a change; a few are kept for switching back.
constexpr std::size_t kFilesKept = 4;
// Far more than the game's ~500 frames, and short names: a bound before anything is allocated.
constexpr std::uint32_t kMaxFrames = 1u << 16;
constexpr std::uint32_t kMaxNameBytes = 1024;

// Least significant byte first on any machine: 0x01020304 goes out as 04 03 02 01, and Reader::u
// puts it together again.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Copies the bits, so a float comes back exactly as it was.
void putFloat(std::string& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    putU32(out, v);
}

// Reads little-endian fields from a byte range, and remembers running past its end.
struct Reader {
    // Not owned: the bytes must outlive the Reader.
    const unsigned char* p;
    std::size_t left;
    bool ok = true;
    // Copies all n bytes or none. After one failure ok stays false and later calls fail too, so a
    // run of reads can be checked once at its end.
    bool take(void* out, std::size_t n) {
        if (!ok || n > left) return ok = false;
        std::memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
    // At most 8 bytes, the size of b. A failed read also gives 0, so only ok tells it from a
    // stored 0.
    std::uint64_t u(int bytes) {
        unsigned char b[8] = {};
        if (!take(b, static_cast<std::size_t>(bytes))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
        return v;
    }
    std::uint32_t u32() { return static_cast<std::uint32_t>(u(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() {
        const std::uint32_t v = u32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
};

// The file: magic, version, key, sheet bytes, width, height, frame count, table size, checksum
// of the table and pixels; then the table (sorted by name); then the pixels, bytes R,G,B,A.
constexpr std::size_t kHeadBytes = 8 + 4 + 8 + 8 + 4 + 4 + 4 + 8 + 8;

// Sorted because an unordered_map has no fixed order: equal atlases give equal bytes.
std::string frameTable(const Atlas& atlas) {
    std::vector<std::pair<std::string, AtlasFrame>> frames(atlas.frames().begin(), atlas.frames().end());
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    // A record is the name plus 33 bytes: 4 for its length, 16 for the box, 12 for three floats, 1
    // for repeat. The size bound in readAtlasCache uses that 33.
    for (const auto& [name, f] : frames) {
        putU32(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        for (int v : {f.x, f.y, f.w, f.h}) putU32(out, static_cast<std::uint32_t>(v));
        putFloat(out, f.pixelsPerUnit);
        putFloat(out, f.pivot.x);
        putFloat(out, f.pivot.y);
        out.push_back(f.repeat ? 1 : 0);
    }
    return out;
}

// The table's hash seeds the pixels' hash, so one number covers both. The head is not covered;
// readAtlasCache compares or bounds its fields instead.
std::uint64_t checksum(std::string_view table, const std::vector<std::uint32_t>& pixels) {
    return hashBytes(hashBytes(kFormatVersion, table.data(), table.size()), pixels.data(), pixels.size() * 4);
}

// The cache files in `folder`, newest first.
std::vector<fs::path> cacheFiles(const std::string& folder) {
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, which makes it a prefix test. Other
        // files in the folder are never offered for pruning.
        if (name.rfind(kPrefix, 0) != 0 || entry.path().extension() != kExtension) continue;
        const auto time = entry.last_write_time(ec);
        // A file whose time cannot be read, perhaps just removed by another start, is passed over.
        if (!ec) found.emplace_back(time, entry.path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> out;
    for (auto& [_, path] : found) out.push_back(std::move(path));
    return out;
}

}  // namespace

// The hash runs on from call to call, so order counts. bytes_ adds up contents without names, a
// second value to compare should two hashes be equal.
void AtlasCacheKey::add(std::string_view name, std::string_view bytes) {
    hash_ = hashBytes(hash_, name.data(), name.size());
    hash_ = hashBytes(hash_, bytes.data(), bytes.size());
    bytes_ += bytes.size();
}

// Only the hash is in the name, padded to 16 hex digits: 0x2a gives
// "atlas-000000000000002a.cache". The byte count is checked inside the file.
std::string atlasCachePath(const std::string& folder, const AtlasCacheKey& key) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key.value()));
    return (fs::path(folder) / (std::string(kPrefix) + hex + kExtension)).string();
}

// Tests run from cheap to costly, and adoptPacked is the last step that can fail, so no earlier
// return has changed the atlas.
bool readAtlasCache(const std::string& path, const AtlasCacheKey& key, Atlas& atlas) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size < kHeadBytes) return false;
    std::ifstream in(path, std::ios::binary);
    unsigned char head[kHeadBytes];
    if (!in || !in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    // The head reads need no check of ok: kHeadBytes, 56, is exactly the sum of the fields taken
    // below.
    Reader r{head, sizeof head};
    char magic[8];
    r.take(magic, 8);
    // Each call moves the reader on and || runs left to right, so these tests must stay in the
    // file's order.
    if (std::memcmp(magic, kMagic, 8) != 0 || r.u32() != kFormatVersion || r.u(8) != key.value() ||
        r.u(8) != key.bytes())
        return false;
    // Declarators are initialised left to right, which is the order in the file.
    const std::uint32_t width = r.u32(), height = r.u32(), count = r.u32();
    const std::uint64_t tableBytes = r.u(8), sum = r.u(8);
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(Atlas::kMaxSize) ||
        height > static_cast<std::uint32_t>(Atlas::kMaxSize) || count > kMaxFrames)
        return false;
    // At most 4096 x 4096, so the pixels take no more than 64 MiB.
    const std::uint64_t pixelCount = std::uint64_t{width} * height;
    // Sized before anything large is read: a truncated or padded file goes here.
    if (tableBytes > std::uint64_t{count} * (kMaxNameBytes + 33) ||
        size != kHeadBytes + tableBytes + pixelCount * 4)
        return false;
    std::string table(static_cast<std::size_t>(tableBytes), '\0');
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixelCount));
    // No byte swapping: a pixel is R, G, B, A in memory whatever the endianness.
    if (!in.read(table.data(), static_cast<std::streamsize>(table.size())) ||
        !in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixelCount * 4)))
        return false;
    if (checksum(table, pixels) != sum) return false;

    std::vector<std::pair<std::string, AtlasFrame>> frames;
    frames.reserve(count);
    Reader t{reinterpret_cast<const unsigned char*>(table.data()), table.size()};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t nameBytes = t.u32();
        // Checked before the string is allocated, so a wrong length cannot ask for more than the
        // table holds.
        if (!t.ok || nameBytes > kMaxNameBytes || nameBytes > t.left) return false;
        std::string name(nameBytes, '\0');
        t.take(name.data(), nameBytes);
        AtlasFrame f;
        f.x = t.i32();
        f.y = t.i32();
        f.w = t.i32();
        f.h = t.i32();
        f.pixelsPerUnit = t.f32();
        f.pivot.x = t.f32();
        f.pivot.y = t.f32();
        unsigned char repeat = 0;
        t.take(&repeat, 1);
        // Frames outside the texture are refused by adoptPacked below.
        if (!t.ok || repeat > 1) return false;
        f.repeat = repeat == 1;
        frames.emplace_back(std::move(name), f);
    }
    // Bytes left over mean that the count and the table disagree.
    if (t.left != 0) return false;
    if (!atlas.adoptPacked(static_cast<int>(width), static_cast<int>(height), std::move(pixels),
                           std::move(frames)))
        return false;
    // Used now: the file the pruning keeps, however many others were written since.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    // A failure to set the time is ignored: the atlas is already filled, and the file merely looks
    // older to the pruning.
    return true;
}

bool writeAtlasCache(const std::string& folder, const AtlasCacheKey& key, const Atlas& atlas,
                     std::string& error) {
    // Released pixels leave the size in place, so the size alone would not show that they are
    // gone.
    if (atlas.pixelsReleased() || atlas.width() <= 0 || atlas.height() <= 0) {
        error = "the atlas holds no pixels to store";
        return false;
    }
    std::error_code ec;
    // The result is not examined here; success rests on replaceFileFromParts below.
    fs::create_directories(folder, ec);
    const std::string table = frameTable(atlas);
    std::string head;
    head.append(kMagic, 8);
    putU32(head, kFormatVersion);
    putU64(head, key.value());
    putU64(head, key.bytes());
    putU32(head, static_cast<std::uint32_t>(atlas.width()));
    putU32(head, static_cast<std::uint32_t>(atlas.height()));
    putU32(head, static_cast<std::uint32_t>(atlas.frames().size()));
    putU64(head, table.size());
    putU64(head, checksum(table, atlas.pixels()));
    const std::vector<std::uint32_t>& pixels = atlas.pixels();
    // A view of the atlas's own pixels, which spares a copy of the whole texture.
    const std::string_view pixelBytes(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4);
    if (!replaceFileFromParts(atlasCachePath(folder, key), {head, table, pixelBytes}, error)) return false;
    // Listed after the new file is in place, so that it counts among those kept. With seven files,
    // indices 4 to 6 go; one that cannot be removed does not make the write fail.
    const std::vector<fs::path> files = cacheFiles(folder);
    for (std::size_t i = kFilesKept; i < files.size(); ++i) fs::remove(files[i], ec);
    return true;
}

}  // namespace vk
