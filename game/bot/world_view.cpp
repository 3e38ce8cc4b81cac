/*
 * Turns the running game into a flat snapshot of one frame. observe walks the game's objects
 * twice, first to count colliders and then to record the live, active ones, whose spans point into
 * the view's one collider block. find and onScreen then answer questions from what was recorded,
 * without going back to the game.
 */
#include "game/bot/world_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game.hpp"

namespace varkun::bot {

namespace {

// The camera's view: 40 x 22.5 units around (0, 0).
constexpr float kHalfViewW = 20.0f;
constexpr float kHalfViewH = 11.25f;

}  // namespace

const SeenObject* WorldView::find(std::string_view name) const {
    for (const auto& o : objects)
        if (o.name == name) return &o;
    return nullptr;
}

// A box that just touches the edge is off screen: centred at x 21 with half width 1 its near side
// is 20, which is not below 20; with half width 2 it is 19 and the box counts.
bool onScreen(const Box& b) {
    return std::abs(b.centre.x) - b.half.x < kHalfViewW && std::abs(b.centre.y) - b.half.y < kHalfViewH;
}

WorldView observe(const vk::Game& game) {
    WorldView view;
    view.frame = game.frameNumber();
    view.scene = game.sceneName();
    view.objects.reserve(game.objects().size());
    std::size_t colliders = 0;
    // Disabled colliders are counted too, so the sum is an upper bound and the block cannot grow
    // while it is filled.
    for (const auto& o : game.objects())
        if (!o->destroyed() && o->active()) colliders += o->colliders.size();
    view.colliders.reserve(colliders);  // so the objects' spans stay where they point
    for (const auto& o : game.objects()) {
        if (o->destroyed() || !o->active()) continue;
        SeenObject seen;
        seen.id = o->id();
        seen.name = o->name;
        seen.tag = o->tag;
        seen.templateName = o->templateName;
        const vk::Vec3 p = o->position();
        seen.position = {p.x, p.y};
        if (o->body) seen.drag = o->body->linearDrag;
        const std::size_t first = view.colliders.size();
        for (std::uint32_t i = 0; i < o->colliders.size(); ++i) {
            const vk::Collider& c = o->colliders[i];
            if (!c.enabled) continue;
            SeenCollider sc;
            // The object's own index, so a disabled collider skipped above leaves a gap in the
            // numbers.
            sc.index = i;
            sc.trigger = c.trigger;
            sc.box.centre = {p.x + c.offset.x, p.y + c.offset.y};
            sc.box.half = c.shape == vk::ColliderShape::Circle ? vk::Vec2{c.radius, c.radius}
                                                               : vk::Vec2{c.size.x * 0.5f, c.size.y * 0.5f};
            view.colliders.push_back(sc);
        }
        seen.colliders =
            std::span<const SeenCollider>(view.colliders.data() + first, view.colliders.size() - first);
        if (o->button && o->button->interactable) {
            seen.button = true;
            seen.buttonBox = {{p.x, p.y}, {o->button->size.x * 0.5f, o->button->size.y * 0.5f}};
        }
        view.objects.push_back(std::move(seen));
    }
    return view;
}

}  // namespace varkun::bot
