#pragma once
// What a player sees of the game in one frame: each object's name, tag, template, place and the
// boxes it occupies, and the buttons on screen. The bot decides from this alone; it never looks
// inside a behaviour.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {
class Game;
}

namespace varkun::bot {

// An axis-aligned box in world units: centre and half extents.
struct Box {
    vk::Vec2 centre;
    vk::Vec2 half;
};

struct SeenCollider {
    std::uint32_t index = 0;  // among the object's colliders
    Box box;                  // a circle is seen as the box around it
    bool trigger = false;
};

// Its names are the game's own, read in place: a view lasts as long as the frame it shows.
struct SeenObject {
    vk::ObjectId id = 0;
    std::string_view name;
    std::string_view tag;
    std::string_view templateName;
    vk::Vec2 position;
    std::span<const SeenCollider> colliders;  // enabled ones only (kept by the view)
    float drag = 0.0f;                        // how fast the air slows it
    bool button = false;                      // a button that can be pressed now
    Box buttonBox;
};

struct WorldView {
    WorldView() = default;
    // Its objects' colliders are kept in one block of its own: moved, not copied.
    WorldView(WorldView&&) = default;
    WorldView& operator=(WorldView&&) = default;
    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    std::int64_t frame = 0;
    std::string scene;
    std::vector<SeenObject> objects;      // live, active objects in creation order
    std::vector<SeenCollider> colliders;  // every object's, one after another

    const SeenObject* find(std::string_view name) const;
};

// Reads the world as it stands after the last frame.
WorldView observe(const vk::Game& game);

// True when the box lies at least partly on the screen the camera shows.
bool onScreen(const Box& box);

}  // namespace varkun::bot
