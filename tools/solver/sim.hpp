#pragma once
// One headless run of the real game, started on the title by a press of "up", with the director
// forced to one pattern (optionally after another one). Input is a list of presses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/store/store.hpp"

namespace solver {

enum class Press { Up, Down };

struct Step {
    std::int64_t frame;
    Press key;
    bool operator<(const Step& o) const { return frame < o.frame || (frame == o.frame && key < o.key); }
    bool operator==(const Step& o) const = default;
};
using Plan = std::vector<Step>;  // sorted by frame

// The frame the run is started on (the title's "up"); the director's first pattern frame is the next.
constexpr std::int64_t kStartFrame = 10;
// Game frame of a pattern frame of the first pattern played.
constexpr std::int64_t gameFrame(std::int64_t patternFrame) {
    return kStartFrame + patternFrame;
}

// Places collectibles only: played after a pattern tried alone.
constexpr std::int32_t kQuietPattern = 50;

struct Setup {
    std::int32_t pattern = 1;
    std::int32_t after = 0;  // 0: the pattern alone; else this pattern is played first, then `pattern`
    std::uint64_t seed = 3;
};

// The assets and registry, loaded once per process and shared by every run.
class World {
public:
    explicit World(const std::vector<std::string>& roots);
    bool ok() const { return ok_; }
    vk::Assets& assets() { return *assets_; }
    const vk::BehaviourRegistry& registry() const { return registry_; }
    // A pattern's end frame, 0 when it has none.
    std::int32_t patternEnd(std::int32_t pattern) const;

private:
    vk::BehaviourRegistry registry_;
    std::unique_ptr<vk::Assets> assets_;
    bool ok_ = false;
};

class Run {
public:
    Run(World& world, const Setup& setup);
    // Runs one frame with the plan's presses of that frame.
    void step(const Plan& plan);
    std::int64_t frame() const { return game_->frameNumber(); }
    // Dead or held: the run is lost from this frame.
    bool lost() const;
    // The fighter whose touch ended the run (its template name), best guess; empty when alive.
    std::string culprit() const;
    vk::Game& game() { return *game_; }

private:
    Setup setup_;
    vk::MemoryStore store_;
    std::unique_ptr<vk::Game> game_;
    vk::InputTracker input_;
    std::size_t next_ = 0;  // first plan step not yet applied
    bool firstPicked_ = false;
};

// The last frame on which an armed fighter of the pattern comes near the runner, with the runner
// out of reach of every touch (it plays on untouched, pressing nothing).
struct Threats {
    std::int64_t first = 0, last = 0;  // game frames; 0: none
};
Threats threats(World& world, std::int32_t pattern, std::uint64_t seed);

}  // namespace solver
