#pragma once
// The picture of a frame: every object's sprite, image and text as one sorted draw list.
#include <span>

#include "engine/gfx/draw_list.hpp"

namespace vk {

class Atlas;
class Game;
class Object;

// Collects every visible sprite, image and text of the game's active objects, sorted by draw
// order (ties keep creation order), with repeating images split into simple quads and texts
// laid out in our pixel font.
void buildDrawList(const Game& game, const Atlas& atlas, DrawList& out);
// The same for the given objects, taken in the order given as their creation order.
void buildDrawList(std::span<const Object* const> objects, const Atlas& atlas, DrawList& out);

}  // namespace vk
