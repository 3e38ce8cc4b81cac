#pragma once
// Follows each dangerous box from frame to frame and foresees where it will be: its speed and
// its push are read off its last three places, as a player judges a throw by its start.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/bot/runner_model.hpp"
#include "game/bot/world_view.hpp"

namespace varkun::bot {

// Where one dangerous box will be over the coming frames (index 0 is the next frame).
struct Foreseen {
    vk::Vec2 half;
    std::span<const vk::Vec2> centres;  // kept by the tracker until its next look
    int from = 0;                       // the first frame it is there (a warning's fighter is not out yet)
    int until = 0;                      // the first frame it can no longer hurt (it is still seen, but spent)
};

class HazardTracker {
public:
    static constexpr int kHorizon = 150;

    // Takes this frame's view; afterwards hazards() and supports() describe it.
    void observe(const WorldView& view);
    const std::vector<Foreseen>& hazards() const { return hazards_; }
    const std::vector<Support>& supports() const { return supports_; }
    const std::vector<Bouncer>& bouncers() const { return bouncers_; }
    // Grows whenever something new is foreseen: a warning, or a danger coming near or first read
    // well enough to follow. While it stands still, the world goes as it was foreseen.
    std::uint64_t news() const { return news_; }
    void clear();

private:
    struct Track {
        vk::Vec2 last, before, earliest;  // the last three places
        int seen = 0;
        std::int64_t frame = 0;
        bool near = false;               // it has come close enough to be foreseen
        std::vector<vk::Vec2> foreseen;  // where it was last foreseen to go (empty: not yet)
        int until = 0;                   // and when it was foreseen to be spent
    };
    // Foresees the track's box and, when that differs from what was foreseen a frame ago, counts
    // it as news.
    void foresee(Track& t, const SeenObject& o, vk::Vec2 half);
    struct Warning {
        std::int64_t firstSeen = 0;
        vk::Vec2 where;
        std::string templateName;
        std::vector<vk::Vec2> path;  // its fighter's, as last foreseen
    };
    void foreseeWarning(Warning& w, std::int64_t age);
    // A warning for this kind of fighter is still in mind.
    bool announced(std::string_view fighter, std::int64_t frame) const;

    std::unordered_map<std::uint64_t, Track> tracks_;
    // Warnings by object, kept a little after they go: their fighter's first frames are hard to read.
    std::unordered_map<vk::ObjectId, Warning> warnings_;
    std::vector<Foreseen> hazards_;
    std::vector<vk::Vec2> fresh_;  // a path foreseen afresh, before it takes the old one's place
    std::vector<Support> supports_;
    std::vector<Bouncer> bouncers_;
    std::uint64_t news_ = 0;
};

// True for a trigger box that kills or holds the runner.
bool dangerous(const SeenObject& o, const SeenCollider& c);

}  // namespace varkun::bot
