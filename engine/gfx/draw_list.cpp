#include "engine/gfx/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/atlas.hpp"
#include "engine/gfx/font.hpp"

namespace vk {

namespace {

// A run of the picture along one axis: `count` whole source pixels from `src`, drawn over
// [dst, dst + len) in world units.
struct Span {
    int src = 0, count = 0;
    float dst = 0.0f, len = 0.0f;
};

// Values this close to a whole pixel are taken as whole, so float noise makes no slivers.
double snap(double v) {
    const double r = std::round(v);
    return std::fabs(v - r) < 1e-4 ? r : v;
}

// Cuts the texture range [u0, u1) (in pixels, may run past the picture) into spans of whole
// source pixels. Within a tile the whole pixels go in one span; a partly seen pixel at either
// end gets its own one-pixel span, drawn over just the part that shows.
std::vector<Span> spans(double u0, double u1, int size, bool repeat, float dst0, float dstLen) {
    std::vector<Span> out;
    if (size <= 0 || !(u1 > u0) || dstLen <= 0.0f) return out;
    const double range = u1 - u0;
    const auto toDst = [&](double u) { return dst0 + static_cast<float>((u - u0) / range * dstLen); };
    double from = u0, to = u1;
    if (!repeat) {
        from = std::max(from, 0.0);
        to = std::min(to, static_cast<double>(size));
    }
    const auto push = [&](double a, double b, int src, int count) {
        if (!(b > a) || count <= 0) return;
        const float d0 = toDst(a), d1 = toDst(b);
        out.push_back(Span{src, count, d0, d1 - d0});
    };
    double u = snap(from);
    to = snap(to);
    while (u < to) {
        const double tile = std::floor(u / size);
        const double base = tile * size;
        const double end = std::min(to, base + size);
        const double a = snap(u - base), b = snap(end - base);  // local range within this tile
        const double ca = std::ceil(a), fb = std::floor(b);
        if (std::floor(a) == std::floor(b) || (ca > fb)) {
            // Both ends in one source pixel.
            push(base + a, base + b, static_cast<int>(std::floor(a)), 1);
        } else {
            if (ca > a) push(base + a, base + ca, static_cast<int>(std::floor(a)), 1);
            push(base + ca, base + fb, static_cast<int>(ca), static_cast<int>(fb - ca));
            if (b > fb) push(base + fb, base + b, static_cast<int>(fb), 1);
        }
        const double next = b >= size ? base + size : base + b;
        if (!(next > u)) break;
        u = next;
    }
    return out;
}

// A behaviour may set any texture rectangle at run time. The world is 40 x 22.5 units, so 4096
// copies of a repeating picture are a screenful of half-unit (8-pixel) tiles, finer than we ever
// tile; a rectangle past that is cut to that many copies (at most 64 each way when it is large in
// both), drawn over the whole image, so a runaway rectangle costs a few thousand quads at most.
constexpr double kMaxCopies = 4096.0;
constexpr double kMaxCopiesEachWay = 64.0;  // the square root of kMaxCopies

// Copies to draw along one axis, given those asked for along it and across it.
double allowedCopies(double along, double across) {
    if (!(along > kMaxCopiesEachWay)) return along;  // NaN too: spans() draws nothing for it
    const double other =
        std::clamp(std::isfinite(across) ? across : kMaxCopiesEachWay, 1.0, kMaxCopiesEachWay);
    return std::min(along, kMaxCopies / other);
}

struct Batch {
    std::int32_t order;
    std::size_t first, count;  // quads in the scratch list
};

}  // namespace

std::array<Vec2, 4> quadCorners(const DrawQuad& q) {
    std::array<Vec2, 4> c = {Vec2{q.x, q.y}, Vec2{q.x + q.w, q.y}, Vec2{q.x + q.w, q.y + q.h},
                             Vec2{q.x, q.y + q.h}};
    if (q.rotation == 0.0f) return c;
    const double a = static_cast<double>(q.rotation) * std::numbers::pi / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    for (Vec2& v : c) {
        const double dx = v.x - q.pivotX, dy = v.y - q.pivotY;
        v = Vec2{q.pivotX + static_cast<float>(dx * cs - dy * sn),
                 q.pivotY + static_cast<float>(dx * sn + dy * cs)};
    }
    return c;
}

void appendImageQuads(const Image& image, Vec2 centre, const Atlas& atlas, std::vector<DrawQuad>& out) {
    const float w = image.size.x, h = image.size.y;
    if (w <= 0.0f || h <= 0.0f) return;
    const float left = centre.x - w * 0.5f, bottom = centre.y - h * 0.5f;
    const AtlasFrame* f = image.picture.empty() ? nullptr : atlas.find(image.picture);
    if (f == nullptr) {
        // No picture: a plain filled rectangle.
        DrawQuad q;
        q.x = left;
        q.y = bottom;
        q.w = w;
        q.h = h;
        q.tint = image.color;
        if (image.picture.empty()) out.push_back(q);
        return;
    }
    TextureRect r = image.rect;
    if (f->repeat) {
        const double across = allowedCopies(r.w, r.h), up = allowedCopies(r.h, r.w);
        if (across < r.w) r.w = static_cast<float>(across);
        if (up < r.h) r.h = static_cast<float>(up);
    }
    const auto xs = spans(static_cast<double>(r.x) * f->w, static_cast<double>(r.x + r.w) * f->w, f->w,
                          f->repeat, left, w);
    const auto ys = spans(static_cast<double>(r.y) * f->h, static_cast<double>(r.y + r.h) * f->h, f->h,
                          f->repeat, bottom, h);
    for (const Span& sy : ys) {
        for (const Span& sx : xs) {
            DrawQuad q;
            q.x = sx.dst;
            q.y = sy.dst;
            q.w = sx.len;
            q.h = sy.len;
            q.srcX = f->x + sx.src;
            // Texture rows run up from the bottom of the picture; atlas rows run down.
            q.srcY = f->y + (f->h - sy.src - sy.count);
            q.srcW = sx.count;
            q.srcH = sy.count;
            q.tint = image.color;
            out.push_back(q);
        }
    }
}

void buildDrawList(std::span<const Object* const> objects, const Atlas& atlas, DrawList& out) {
    out.clear = Color{0.0f, 0.0f, 0.0f, 1.0f};
    out.quads.clear();
    std::vector<DrawQuad> scratch;
    std::vector<Batch> batches;
    auto open = [&](std::int32_t order) { batches.push_back(Batch{order, scratch.size(), 0}); };
    auto close = [&] { batches.back().count = scratch.size() - batches.back().first; };

    for (const Object* o : objects) {
        if (o == nullptr || !o->active() || o->destroyed() || o->awaitingStart()) continue;
        const Vec3 p = o->position();
        if (const Sprite* s = o->sprite.get(); s != nullptr && s->visible() && !s->picture().empty()) {
            if (const AtlasFrame* f = atlas.find(s->picture()); f != nullptr && f->pixelsPerUnit > 0.0f) {
                const float w = static_cast<float>(f->w) / f->pixelsPerUnit * std::fabs(s->scale.x);
                const float h = static_cast<float>(f->h) / f->pixelsPerUnit * std::fabs(s->scale.y);
                // A negative scale mirrors like flipX; the pivot stays on the object either way.
                const bool flip = s->flipX != (s->scale.x < 0.0f);
                const float pivotX = flip ? 1.0f - f->pivot.x : f->pivot.x;
                DrawQuad q;
                q.x = p.x + s->offset.x - pivotX * w;
                q.y = p.y + s->offset.y - f->pivot.y * h;
                q.w = w;
                q.h = h;
                q.srcX = f->x;
                q.srcY = f->y;
                q.srcW = f->w;
                q.srcH = f->h;
                q.tint = s->tint();
                q.flipX = flip;
                q.rotation = o->rotation();
                q.pivotX = p.x;
                q.pivotY = p.y;
                open(s->order);
                scratch.push_back(q);
                // A tinted sprite keeps the light edge its sheet gives it as "<frame>_rim": drawn
                // over it untinted, so a silhouette in black still stands out from the dark.
                const Color tint = s->tint();
                if (tint.r != 1.0f || tint.g != 1.0f || tint.b != 1.0f) {
                    const AtlasFrame* rim = atlas.find(s->picture() + "_rim");
                    if (rim != nullptr && rim->w == f->w && rim->h == f->h) {
                        DrawQuad r = q;
                        r.srcX = rim->x;
                        r.srcY = rim->y;
                        r.tint = Color{1.0f, 1.0f, 1.0f, tint.a};
                        scratch.push_back(r);
                    }
                }
                close();
            }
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
