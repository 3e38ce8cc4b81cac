/*
 * Turns the objects into one list of quads in draw order. Each sprite, image or text appends its
 * quads to a shared scratch list and is recorded as a batch; the batches, not the quads, are then
 * sorted and copied out, so the quads of one component stay together. The overload taking a Game
 * gathers its objects in their stored order and passes them to the other.
 */
#include "engine/core/object_drawing.hpp"

#include <algorithm>

#include "engine/core/game.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/atlas.hpp"
#include "engine/gfx/font.hpp"
#include "engine/ui/image_quads.hpp"

namespace vk {

namespace {

struct Batch {
    std::int32_t order;
    std::size_t first, count;  // quads in the scratch list
};

}  // namespace

void buildDrawList(std::span<const Object* const> objects, const Atlas& atlas, DrawList& out) {
    out.clear = Color{0.0f, 0.0f, 0.0f, 1.0f};
    out.quads.clear();
    std::vector<DrawQuad> scratch;
    std::vector<Batch> batches;
    // open() notes where a component's quads will start and close() counts those added since. With
    // 10 quads in scratch and 9 appended in between, the batch has first 10 and count 9.
    auto open = [&](std::int32_t order) { batches.push_back(Batch{order, scratch.size(), 0}); };
    auto close = [&] { batches.back().count = scratch.size() - batches.back().first; };

    for (const Object* o : objects) {
        if (o == nullptr || !o->active() || o->destroyed() || o->awaitingStart()) continue;
        const Vec3 p = o->position();
        if (const Sprite* s = o->sprite.get()) {
            const std::size_t first = scratch.size();
            if (appendSpriteQuads(*s, p, o->rotation(), atlas, scratch))
                batches.push_back(Batch{s->order, first, scratch.size() - first});
        }
        if (const Image* img = o->image.get()) {
            open(img->order);
            appendImageQuads(*img, Vec2{p.x, p.y}, atlas, scratch);
            close();
        }
        if (const Text* t = o->text.get(); t != nullptr && !t->text().empty()) {
            open(t->order);
            TextLayoutStyle style;
            style.size = t->size;
            style.align = t->align;
            style.wrapWidth = t->wrapWidth;
            style.color = t->color;
            layoutText(t->text(), style, Vec2{p.x + t->offset.x, p.y + t->offset.y}, atlas, scratch);
            close();
        }
    }
    // The sort must be stable: batches of equal order stay as they were made, object by object
    // and, within one object, sprite, image, then text. Orders 5, 0, 5 become 0, 5, 5 with the
    // earlier 5 still ahead.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.order < b.order; });
    out.quads.reserve(scratch.size());
    for (const Batch& b : batches)
        out.quads.insert(out.quads.end(), scratch.begin() + static_cast<std::ptrdiff_t>(b.first),
                         scratch.begin() + static_cast<std::ptrdiff_t>(b.first + b.count));
}

void buildDrawList(const Game& game, const Atlas& atlas, DrawList& out) {
    std::vector<const Object*> objects;
    objects.reserve(game.objects().size());
    for (const auto& o : game.objects()) objects.push_back(o.get());
    buildDrawList(std::span<const Object* const>(objects), atlas, out);
}

}  // namespace vk
