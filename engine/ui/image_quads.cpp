#include "engine/ui/image_quads.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/atlas.hpp"
#include "engine/ui/image.hpp"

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

}  // namespace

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

}  // namespace vk
