/*
 * Turns text descriptions of sounds into samples, at once or spread over frames, and keeps the
 * results on disk for later starts. add() parses a description into an entry; its samples then
 * come from the cache file or, failing that, from a ClipRender whose result keep() stores.
 * startSlicing() fills queue_, renderSlice() works it off, and forPlay() can put a clip at its
 * head. The queue and the callers hold plain pointers into the entries, which stay valid because
 * each entry has its own allocation and is not removed while the library lives.
 */
#include "engine/sound/clip_library.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/asset_error.hpp"
#include "engine/base/hash.hpp"
#include "engine/sound/synth.hpp"

namespace vk {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The hash of version and kind feeds into the hash of the text, so the same words get different
// keys as a score and as an effect. Only the low 16 bits of the version take part.
std::uint64_t descriptionHash(ClipDescription::Kind kind, const std::string& text) {
    // A cache key that changes whenever the description (or the synth) does.
    const unsigned char head[] = {
        static_cast<unsigned char>(kSynthVersion & 0xff),
        static_cast<unsigned char>((kSynthVersion >> 8) & 0xff),
        static_cast<unsigned char>(kind == ClipDescription::Kind::Score ? 's' : 'e')};
    return hashBytes(hashBytes(0, head, sizeof head), text.data(), text.size());
}

// Cache file: "VKPCM1\n", the sample count as 8 bytes, then the samples, all little-endian.
constexpr char kMagic[] = "VKPCM1\n";
// Leaves out the string's terminating zero: 7 bytes, not 8.
constexpr std::size_t kMagicSize = sizeof kMagic - 1;

bool readCache(const std::string& path, std::size_t expected, Pcm& out) {
    // Sized first, so a stray or damaged file is never read whole.
    std::error_code ec;
    // A missing file ends here too, since file_size then sets ec. For 1000 expected samples only a
    // file of 7 + 8 + 2000 = 2015 bytes passes.
    if (std::filesystem::file_size(path, ec) != kMagicSize + 8 + expected * 2 || ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char head[kMagicSize + 8];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (std::string(head, head + kMagicSize) != kMagic) return false;
    std::uint64_t count = 0;
    // Lowest byte first, whatever the machine's byte order: 02 01 and six zeros give 0x0102, or
    // 258 samples.
    for (int i = 0; i < 8; ++i) count |= static_cast<std::uint64_t>(head[kMagicSize + i]) << (8 * i);
    if (count != expected) return false;
    // Straight into the samples: a minute of music is 5 MB, read between two frames.
    std::vector<std::int16_t> samples(expected);
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(expected * 2)))
        return false;
    if constexpr (std::endian::native == std::endian::big)
        for (std::int16_t& v : samples) {
            const auto u = static_cast<std::uint16_t>(v);
            v = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
        }
    // The first change to `out`: a read that fails earlier leaves the entry's samples as they
    // were.
    out.samples = std::move(samples);
    return true;
}

// Failures are not reported: the samples are already in memory, and without the file a later start
// renders them again.
void writeCache(const std::string& folder, const std::string& path, const Pcm& pcm) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<unsigned char> head(kMagic, kMagic + kMagicSize);
    const std::uint64_t count = pcm.samples.size();
    for (int i = 0; i < 8; ++i) head.push_back(static_cast<unsigned char>(count >> (8 * i)));
    std::vector<std::int16_t> swapped;
    const std::int16_t* samples = pcm.samples.data();
    if constexpr (std::endian::native == std::endian::big) {
        swapped = pcm.samples;
        for (std::int16_t& v : swapped) {
            const auto u = static_cast<std::uint16_t>(v);
            v = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
        }
        samples = swapped.data();
    }
    // Written aside and renamed, so a second start never reads half a file.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        out.write(reinterpret_cast<const char*>(samples), static_cast<std::streamsize>(count * 2));
        if (!out) return;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace

// While `rendered` is false, pcm is empty, but players may already hold its address, so it must be
// filled in place. `slices` exists from the start of a render until keep() takes the result.
struct ClipLibrary::Entry {
    ClipDescription description;
    std::uint64_t hash = 0;
    double cost = 0.0;  // seconds of sound the synth makes for it
    bool rendered = false;
    bool cacheTried = false;
    bool onDemand = false;               // long music, made when first played and let go once idle
    std::unique_ptr<ClipRender> slices;  // a render under way, between frames
    Pcm pcm;
};

ClipLibrary::ClipLibrary() = default;
ClipLibrary::~ClipLibrary() = default;

bool ClipLibrary::add(const std::string& name, const std::string& text, const std::string& file,
                      std::vector<AssetError>& errors) {
    if (clips_.count(name)) {
        errors.push_back({file, "", "a clip named \"" + name + "\" exists already"});
        return false;
    }
    // The extension says which format; a file without one is a score when it sets a tempo.
    bool score = endsWith(file, ".song");
    if (!score && !endsWith(file, ".sfx")) score = text.find("tempo") != std::string::npos;
    auto entry = std::make_unique<Entry>();
    const bool ok = score ? parseScore(text, file, entry->description, errors)
                          : parseEffect(text, file, entry->description, errors);
    // Nothing is stored for a failed parse, so the name stays free.
    if (!ok) return false;
    entry->hash = descriptionHash(entry->description.kind, text);
    entry->cost = entry->description.renderedSeconds();
    clips_[name] = std::move(entry);
    return true;
}

bool ClipLibrary::has(const std::string& name) const {
    return clips_.count(name) != 0;
}

double ClipLibrary::length(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0 : it->second->description.seconds();
}

bool ClipLibrary::ready(const std::string& name) const {
    auto it = clips_.find(name);
    return it != clips_.end() && it->second->rendered;
}

std::string ClipLibrary::cachePath(const Entry& e) const {
    if (cacheFolder_.empty()) return "";
    // 16 hex digits and the terminating zero; zero padding keeps the names equally long, as 0xab
    // gives 00000000000000ab.pcm.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(e.hash));
    return (std::filesystem::path(cacheFolder_) / (std::string(hex) + ".pcm")).string();
}

// finish() also completes a render that is only part done, which is how pcm() gets its samples in
// one call. e.slices must be set.
void ClipLibrary::keep(Entry& e, const std::string& path) {
    e.pcm = e.slices->finish();
    e.slices.reset();
    e.rendered = true;
    if (!path.empty()) writeCache(cacheFolder_, path, e.pcm);
}

// One failed look is remembered, so a clip rendered over many slices does not go back to the disk
// for each. An empty path leaves the flag clear, and a folder set later still gets its try.
bool ClipLibrary::tryCache(Entry& e, const std::string& path) {
    if (path.empty() || e.cacheTried) return false;
    e.cacheTried = true;
    e.rendered = readCache(path, e.description.sampleCount(), e.pcm);
    return e.rendered;
}

const Pcm* ClipLibrary::pcm(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return nullptr;
    Entry& e = *it->second;
    if (e.rendered) return &e.pcm;
    const std::string path = cachePath(e);
    if (tryCache(e, path)) return &e.pcm;
    if (!e.slices) e.slices = std::make_unique<ClipRender>(e.description);
    keep(e, path);
    return &e.pcm;
}

const Pcm* ClipLibrary::forPlay(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return nullptr;
    Entry& e = *it->second;
    // The address alone tells the player which clip is meant.
    if (samplesElsewhere_) return &e.pcm;
    if (e.rendered || !slicing_ || e.cost <= kRenderAtOnceSeconds) return pcm(name);
    if (tryCache(e, cachePath(e))) return &e.pcm;
    // Next in line: the slices between the coming frames make it, and nothing waits for it now.
    auto queued = std::find(queue_.begin(), queue_.end(), &e);
    // Taken out first so that an entry is never queued twice: asking for C in A, B, C gives C, A,
    // B. A part-done A keeps its slices and resumes from there.
    if (queued != queue_.end()) queue_.erase(queued);
    queue_.insert(queue_.begin(), &e);
    return &e.pcm;
}

void ClipLibrary::renderAll() {
    for (const auto& [name, entry] : clips_) pcm(name);
    // Every entry is rendered by now, so nothing queued is left to do.
    queue_.clear();
}

void ClipLibrary::startSlicing(double renderNow, double aheadUpTo) {
    queue_.clear();
    slicing_ = true;
    for (const auto& [name, entry] : clips_) {
        // Judged by playing length, while the choice below goes by cost. Set for clips already
        // rendered too, so releaseIdle() can free those as well.
        entry->onDemand = entry->description.seconds() > aheadUpTo;
        if (entry->rendered || entry->onDemand) continue;
        if (entry->cost <= renderNow)
            pcm(name);
        else
            queue_.push_back(entry.get());
    }
    // Cheapest first: the most clips are ready soonest (effects, then endings and openings, then
    // the long loops).
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const Entry* a, const Entry* b) { return a->cost < b->cost; });
}

bool ClipLibrary::renderSlice(std::size_t work) {
    std::size_t left = work;
    while (left > 0) {
        // Clips asked for meanwhile were finished at once.
        while (!queue_.empty() && queue_.front()->rendered) queue_.erase(queue_.begin());
        if (queue_.empty()) return false;
        Entry& e = *queue_.front();
        const std::string path = cachePath(e);
        std::size_t used = 0;
        // A cache read is charged to the budget as well: 400000 samples count as 100000 units,
        // leaving 400000 of the default 500000.
        if (tryCache(e, path)) used = e.pcm.samples.size() / kReadsPerUnit;
        if (!e.rendered) {
            if (!e.slices) e.slices = std::make_unique<ClipRender>(e.description);
            used = e.slices->step(left);
            if (e.slices->done()) keep(e, path);
        }
        // At least 1 is taken off, so the loop ends even if a step reports no work, and at most
        // `left`, so the unsigned value cannot wrap below zero.
        left -= std::min(std::max<std::size_t>(used, 1), left);
    }
    while (!queue_.empty() && queue_.front()->rendered) queue_.erase(queue_.begin());
    return !queue_.empty();
}

std::vector<const Pcm*> ClipLibrary::releaseIdle(const std::function<bool(const Pcm&)>& inUse) {
    std::vector<const Pcm*> released;
    for (auto& [name, entry] : clips_) {
        Entry& e = *entry;
        // Only long music is let go; clips without samples are passed over before inUse is asked.
        if (!e.onDemand || !e.rendered || e.pcm.samples.empty() || inUse(e.pcm)) continue;
        std::vector<std::int16_t>().swap(e.pcm.samples);  // `= {}` would keep the memory
        e.rendered = false;
        // Lets the next play look in the cache again, where keep() may have written the clip since
        // the first try.
        e.cacheTried = false;
        released.push_back(&e.pcm);
    }
    return released;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, entry] : clips_) out.push_back(name);
    return out;
}

}  // namespace vk
