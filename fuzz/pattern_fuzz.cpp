// The director's pattern table: the input is a whole patterns.txt. It goes to the parser the game
// registered for the table, as the assets loader calls it: the parser must return a table or
// errors (each naming the file and, for a line's fault, the line), never both and never neither.
// A table that reads is walked pattern by pattern through its own API, then loaded from a scratch
// assets folder beside a director scene with inert stand-in templates, and one pattern (picked by
// the input) is forced on the director for a few hundred frames.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/store/store.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/director/pattern_table.hpp"
#include "game/game_options.hpp"
#include "game/register.hpp"

namespace fs = std::filesystem;
using varkun::Pattern;
using varkun::PatternTable;
using varkun::Piece;
using varkun::Placement;
using varkun::Spot;

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "pattern fuzz: %s\n", what.c_str());
    std::abort();
}

constexpr const char* kFile = "patterns.txt";
// The director runs only on a pattern placing no more than this in its first frames: the point is
// the director's handling of a table, not the cost of a hundred thousand objects.
constexpr std::size_t kMostPlacedInPlay = 4000;
constexpr std::int32_t kMostFramesInPlay = 600;

const vk::BehaviourRegistry& registry() {
    static const vk::BehaviourRegistry* r = [] {
        auto* out = new vk::BehaviourRegistry();
        varkun::registerGameBehaviours(*out);
        return out;
    }();
    return *r;
}

const vk::TextTableType& tableType() {
    static const vk::TextTableType* type = [] {
        for (const auto& t : registry().textTables())
            if (t.path == PatternTable::kPath) return &t;
        fail("the game registers no text table at " + std::string(PatternTable::kPath));
    }();
    return *type;
}

// A director alone in a scene, placing the test layer's inert stand-ins; only the table changes.
const fs::path& assetsFolder() {
    static const fs::path root = [] {
        const fs::path dir = fuzz::scratchFolder("pattern") / "assets";
        fs::create_directories(dir / "templates");
        for (const auto& path : vk::listFiles(fuzz::sourcePath("tests/fixtures/layer/templates"), ".json"))
            if (fs::path(path).filename().string().rfind("standIn", 0) == 0)
                fs::copy(path, dir / "templates" / fs::path(path).filename(),
                         fs::copy_options::overwrite_existing);
        fuzz::writeFile(dir / "scenes" / "director.json", R"({"objects": [
  {"name": "problemSpawner", "behaviours": [{"type": "problemSpawner", "fields": {
    "platformPrefab": "standInPlatform", "cadrumPrefab": "standInCadrum", "quessaPrefab": "standInQuessa",
    "draviaPrefab": "standInDravia", "wototoPrefab": "standInWototo", "pelzarPrefab": "standInPelzar",
    "gundraPrefab": "standInGundra", "briselPrefab": "standInBrisel", "holtarPrefab": "standInHoltar",
    "matePrefab": "standInMate", "platformLargePrefab": "standInPlatformLarge", "varkun": null}}]}
]})");
        return dir;
    }();
    return root;
}

std::size_t lineCount(const std::string& text) {
    std::size_t n = 1;
    for (char c : text) n += c == '\n';
    return n;
}

void checkErrors(const std::vector<vk::AssetError>& errors, std::size_t lines) {
    for (const auto& e : errors) {
        if (e.file != kFile) fail("an error naming another file: " + e.describe());
        if (e.message.empty()) fail("an error that says nothing: " + e.describe());
        if (e.place.empty()) continue;
        if (e.place.rfind("line ", 0) != 0) fail("an error placed outside a line: " + e.describe());
        const std::string n = e.place.substr(5);
        const unsigned long line = n.empty() ? 0 : std::strtoul(n.c_str(), nullptr, 10);
        if (line < 1 || line > lines || std::to_string(line) != n)
            fail("an error on a line the file does not have: " + e.describe());
    }
}

void checkPlacement(const Placement& p, std::int32_t number, std::int32_t frame) {
    const std::string where = "pattern " + std::to_string(number) + " frame " + std::to_string(frame);
    const auto piece = static_cast<std::int32_t>(p.piece);
    const auto spot = static_cast<std::int32_t>(p.spot);
    if (piece < 0 || piece > static_cast<std::int32_t>(Piece::Mate)) fail(where + ": a piece out of range");
    if (spot < 0 || spot > static_cast<std::int32_t>(Spot::SecondHeight))
        fail(where + ": a spot out of range");
    if (p.spot == Spot::Height && (p.height < 1 || p.height > 6)) fail(where + ": a height outside 1 to 6");
    if (p.spot == Spot::Point && (!std::isfinite(p.point.x) || !std::isfinite(p.point.y)))
        fail(where + ": a point that is not finite");
    if (p.piece == Piece::Mate && p.spot != Spot::Point) fail(where + ": a collectible with no point");
    const bool flier = p.piece == Piece::Wototo || p.piece == Piece::Holtar;
    const bool heightSpot = p.spot == Spot::Height || p.spot == Spot::DrawnHeight ||
                            p.spot == Spot::FirstHeight || p.spot == Spot::SecondHeight;
    if (flier != heightSpot) fail(where + ": a height for a piece that has none, or none for one that has");
}

// Every pattern's schedule, as the director reads it: rising frames from 201 to the end, each
// found by `at`, and nothing found between them.
void walk(const PatternTable& table) {
    if (table.pattern(0) || table.pattern(PatternTable::kCount + 1) || table.pattern(-1))
        fail("a pattern outside 1 to 100");
    for (std::int32_t n = 1; n <= PatternTable::kCount; ++n) {
        const Pattern* p = table.pattern(n);
        if (!p) fail("no pattern " + std::to_string(n));
        if (p->end < PatternTable::kFirstFrame) fail("pattern " + std::to_string(n) + " ends before 201");
        std::int32_t last = PatternTable::kFirstFrame - 1;
        for (const auto& f : p->frames) {
            if (f.frame <= last || f.frame > p->end)
                fail("pattern " + std::to_string(n) + ": frame " + std::to_string(f.frame) + " out of order");
            if (f.placements.empty()) fail("pattern " + std::to_string(n) + ": an empty frame listed");
            if (p->at(f.frame) != &f.placements)
                fail("pattern " + std::to_string(n) + ": at() misses a frame");
            if (f.frame - 1 > last && p->at(f.frame - 1))
                fail("pattern " + std::to_string(n) + ": a frame between");
            for (const auto& placement : f.placements) checkPlacement(placement, n, f.frame);
            last = f.frame;
        }
        if (p->at(p->end + 1) || p->at(PatternTable::kFirstFrame - 1))
            fail("pattern " + std::to_string(n) + ": a frame outside 201 to its end");
    }
}

std::size_t placedUpTo(const Pattern& p, std::int32_t frames) {
    std::size_t n = 0;
    for (const auto& f : p.frames)
        if (f.frame <= frames) n += f.placements.size();
    return n;
}

// The table loaded as the game loads it, and pattern `number` forced on the director: from its
// pick through its frame 201 and on, through its end (and the next pick) when that comes soon.
void play(const std::string& text, std::int32_t number, std::int32_t frames, std::uint32_t seed) {
    const fs::path& root = assetsFolder();
    fuzz::writeFile(root / PatternTable::kPath, text);
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    if (!assets.load(root.string(), registry(), errors) || !assets.textTable(PatternTable::kPath)) {
        fail("a table that reads alone does not load with the assets: " +
             (errors.empty() ? std::string("no error") : errors.front().describe()));
    }
    vk::MemoryStore store;
    vk::GameServices services;
    services.assets = &assets;
    services.registry = &registry();
    services.store = &store;
    services.seed = seed;
    services.gameOptions = varkun::GameOptions{number};
    services.onWarning = [](const std::string& line) { fail("the game warned: " + line); };
    vk::Game game(services);
    if (!game.start("director")) fail("no director scene");
    vk::InputTracker tracker;
    tracker.keyEvent(vk::Key::Up, true);  // the run starts on the first frame
    for (std::int32_t f = 0; f < frames; ++f) game.frame(tracker.next());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::asText(data, size);
    std::vector<vk::AssetError> errors;
    auto parsed = tableType().parse(text, kFile, errors);
    checkErrors(errors, lineCount(text));
    static const bool verbose = std::getenv("VARKUN_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
    if (parsed && !errors.empty()) fail("a table and errors: " + errors.front().describe());
    if (!parsed && errors.empty()) fail("no table and no error");
    if (!parsed) return 0;
    const auto* table = dynamic_cast<const PatternTable*>(parsed.get());
    if (!table) fail("the parser made something other than a pattern table");
    walk(*table);

    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    const auto number = static_cast<std::int32_t>(hash % PatternTable::kCount) + 1;
    const Pattern& pattern = *table->pattern(number);
    // Frame 1 starts the run and frame 2 picks; the pattern's frame F is the game's frame F + 1.
    const std::int32_t frames = std::min(pattern.end + 8, kMostFramesInPlay);
    if (placedUpTo(pattern, frames) > kMostPlacedInPlay) return 0;
    if (verbose) std::fprintf(stderr, "pattern %d played for %d frames\n", number, frames);
    play(text, number, frames, hash);
    return 0;
}
