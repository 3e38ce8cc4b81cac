/*
 * Puts the game's picture on an SDL renderer. An atlas of packed pixels becomes a texture in bands
 * of rows, and a list of quads is then drawn from that texture into a frame of fixed size, which
 * is copied scaled and centred onto the output. sync() has to run before the list it was given is
 * drawn, since it brings in the bands those quads read. If no frame target can be had, the same
 * list goes straight to the output. The placement arithmetic used for the copy is also run
 * backwards, so that pointer positions land on what is shown under them. Textures belong to their
 * renderer and must be released before it is destroyed.
 */
#include "engine/platform/sdl/sdl_draw.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/gfx/camera.hpp"
#include "engine/gfx/draw_list.hpp"

namespace vk::sdl {

namespace {

// Clamping comes first because a value outside 0..255 would wrap in the cast: 0.5 gives 127.5 and
// rounds to 128, while 1.2 gives 255.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Whole pixels at both edges, so neighbouring tiles meet without seams or overlaps.
SDL_FRect snapped(float left, float top, float right, float bottom) {
    // The width comes from the two rounded edges, not from rounding the width itself. A tile from
    // 10.4 to 20.6 covers 10 to 21, and a neighbour that starts at 20.6 starts at 21 as well.
    const float x0 = std::round(left), y0 = std::round(top);
    return SDL_FRect{x0, y0, std::round(right) - x0, std::round(bottom) - y0};
}

// Gives the whole pages inside [begin, end) back to the system; they read as zeros after.
void givePagesBack(const void* begin, const void* end) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, because a page cut by either limit also holds
    // bytes from outside the range. With pages of 4096, the range 5000 to 20000 gives back 8192 to
    // 16384; a range that holds no whole page gives back nothing.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)begin;
    (void)end;
#endif
}

}  // namespace

AtlasTexture::~AtlasTexture() {
    release();
}

// Must run while the renderer still exists, since destroying a renderer destroys its textures too.
// Calling it again is harmless because the pointer is cleared. The size, version and band list are
// reset with it, so the next sync() builds everything anew.
void AtlasTexture::release() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0;
    version_ = -1;
    missing_.clear();
    missingCount_ = 0;
}

bool AtlasTexture::upload(const Atlas& atlas, int band, std::string& error) {
    // Quads often share bands, so a band already dealt with returns at once. This also keeps
    // missingCount_ equal to the number of true entries in missing_.
    if (!missing_[static_cast<std::size_t>(band)]) return true;
    missing_[static_cast<std::size_t>(band)] = false;
    --missingCount_;
    const int top = band * kBandRows;
    // The last band may be shorter: an atlas 1000 rows high has its sixteenth band start at row
    // 960 and hold 40 rows.
    const SDL_Rect rows{0, top, width_, std::min(kBandRows, height_ - top)};
    const std::uint32_t* pixels =
        atlas.pixels().data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(width_);
    if (SDL_UpdateTexture(texture_, &rows, pixels, width_ * 4) == 0) {
        // SDL has taken its copy by the time the update returns, so the source rows are no longer
        // needed for this version of the atlas. They go only after a successful upload.
        if (giveBack_)
            givePagesBack(pixels,
                          pixels + static_cast<std::size_t>(rows.h) * static_cast<std::size_t>(width_));
        return true;
    }
    error = std::string("cannot upload the atlas texture: ") + SDL_GetError();
    return false;
}

// Works from the top of the atlas down. Bands already uploaded are passed over without counting
// against `bands`, so a call does useful work as long as something is missing.
void AtlasTexture::uploadMore(const Atlas& atlas, int bands) {
    // Released pixels can no longer be read, so there is nothing to upload from.
    if (atlas.pixelsReleased()) return;
    std::string error;
    for (std::size_t b = 0; b < missing_.size() && bands > 0 && missingCount_ > 0; ++b) {
        if (!missing_[b]) continue;
        upload(atlas, static_cast<int>(b), error);
        --bands;
    }
}

bool AtlasTexture::sync(SDL_Renderer* renderer, const Atlas& atlas, std::string& error,
                        const DrawList* list) {
    // The usual case in a running game: same atlas, texture in place. Once no band is missing this
    // costs two comparisons and a count check.
    if (texture_ != nullptr && version_ == atlas.version()) {
        // What this list draws from is in the texture before it is drawn.
        if (missingCount_ > 0) {
            if (list == nullptr) {
                uploadMore(atlas, missingCount_);
            } else {
                for (const DrawQuad& q : list->quads) {
                    // Plain rectangles have srcW 0 and read no texels, so they need no band.
                    if (q.srcW == 0 || q.srcH <= 0) continue;
                    // A quad can straddle bands: srcY 60 with srcH 10 reads rows 60 to 69, which
                    // lie in bands 0 and 1. The limits keep the band index inside missing_ even if
                    // the quad reaches past the atlas.
                    const int first = std::max(q.srcY, 0) / kBandRows;
                    const int last = std::min(q.srcY + q.srcH - 1, height_ - 1) / kBandRows;
                    for (int b = first; b <= last; ++b)
                        if (!upload(atlas, b, error)) return true;
                }
            }
        }
        return true;
    }
    const int w = atlas.width(), h = atlas.height();
    if (atlas.pixelsReleased()) {
        error = "the atlas's pixels were released before this renderer took them";
        version_ = atlas.version();
        return false;
    }
    // The signs are tested before the casts, as a negative size would turn into a huge unsigned
    // one. The product is taken in size_t so that it cannot overflow int.
    if (w <= 0 || h <= 0 || atlas.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h)) {
        release();
        version_ = atlas.version();
        return true;  // nothing packed yet: plain rectangles still draw
    }
    // A repacked atlas of the same size keeps its texture and just has its bands sent again. A new
    // size needs a new texture.
    if (texture_ == nullptr || w != width_ || h != height_) {
        release();
        SDL_RendererInfo info{};
        // SDL reports a limit of 0 when it does not know one, and then creating the texture is the
        // test.
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
            (w > info.max_texture_width || h > info.max_texture_height)) {
            error = "texture atlas " + std::to_string(w) + "x" + std::to_string(h) +
                    " exceeds the renderer's limit of " + std::to_string(info.max_texture_width) + "x" +
                    std::to_string(info.max_texture_height);
            version_ = atlas.version();
            return false;
        }
        // Byte order R,G,B,A in memory, whatever the machine's endianness.
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (texture_ == nullptr) {
            error = std::string("cannot create the atlas texture: ") + SDL_GetError();
            version_ = atlas.version();
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        width_ = w;
        height_ = h;
    }
    // The version has to be recorded before the call below. That call then finds a texture with a
    // matching version and takes the upload branch, so the recursion goes one level deep.
    version_ = atlas.version();
    // Uploaded by bands: a start uploads only what its first picture shows.
    missingCount_ = (h + kBandRows - 1) / kBandRows;
    // Rounded up so that a partial last band counts: 1000 rows make (1000 + 63) / 64 = 16 bands.
    missing_.assign(static_cast<std::size_t>(missingCount_), true);
    return sync(renderer, atlas, error, list);
}

namespace {

// One run of source texels and where it lands along one axis.
struct Span {
    int src = 0, count = 0;  // texels [src, src + count)
    float d0 = 0, d1 = 0;    // output pixels [d0, d1)
};

// The texels [src, src + n) drawn over [d0, d1), seen through [v0, v1): at most three runs. The
// texels the view's edges cut are each a run of their own, clamped to the view (one texel
// stretched is one colour wherever its edges go); the whole texels between them keep exactly the
// place they had. `mirrored` counts texels from the far end, as a flipped picture does.
int visibleSpans(float d0, float d1, int src, int n, float v0, float v1, bool mirrored, Span out[3]) {
    // An empty source, an empty target or one wholly outside the view gives no runs, so the
    // caller's loops draw nothing.
    if (n <= 0 || d1 <= v0 || d0 >= v1 || d1 <= d0) return 0;
    auto run = [&](int first, int count, float a, float b) {  // first counted from d0's side
        // A flipped copy mirrors the texels inside one run but not the order of the runs, so that
        // is done here. With src 8 and n 4, the first texel from d0's side is 8 + 4 - 0 - 1 = 11.
        return Span{mirrored ? src + n - first - count : src + first, count, a, b};
    };
    if (d0 >= v0 && d1 <= v1) {
        out[0] = run(0, n, d0, d1);
        return 1;
    }
    const double len = static_cast<double>(d1) - static_cast<double>(d0);
    // Edges are worked out from d0 in double instead of being added up, and two neighbouring runs
    // use the same edge(i), so they meet exactly.
    auto edge = [&](int i) { return static_cast<float>(static_cast<double>(d0) + len * i / n); };
    const double k = len / n;
    // Takes the first and one past the last texel in view. Four texels over [-15, 25) seen through
    // [0, 20) are 10 pixels wide each, so a = floor(1.5) = 1 and b = ceil(3.5) = 4. The runs are
    // then texel 1 over [0, 5), texel 3 over [15, 20) and texel 2 over [5, 15). The clamps keep at
    // least one texel when rounding would leave none.
    int a = static_cast<int>(std::floor((std::max(d0, v0) - static_cast<double>(d0)) / k));
    a = std::clamp(a, 0, n - 1);
    int b = static_cast<int>(std::ceil((std::min(d1, v1) - static_cast<double>(d0)) / k));
    b = std::clamp(b, a + 1, n);
    int count = 0;
    int first = a, last = b;  // the whole texels left between the cut ones
    if (edge(a) < v0) {
        out[count++] = run(a, 1, v0, std::min(edge(a + 1), v1));
        first = a + 1;
    }
    // If a single texel spans both edges of the view, the branch above has drawn it already and
    // first equals b. The second test keeps it from being drawn twice.
    if (edge(b) > v1 && b - 1 >= first) {
        out[count++] = run(b - 1, 1, std::max(edge(b - 1), v0), v1);
        last = b - 1;
    }
    if (first < last) out[count++] = run(first, last - first, edge(first), edge(last));
    return count;
}

// The axis-aligned box around a turned quad, in output pixels.
SDL_FRect turnedBounds(const DrawQuad& q, int outputW, int outputH) {
    // Starting from infinities lets the first corner set all four limits.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vec2& c : quadCorners(q)) {
        const Vec2 p = Camera::worldToScreen(c, outputW, outputH);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(const SDL_FRect& a, const SDL_FRect& b) {
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void drawList(SDL_Renderer* renderer, SDL_Texture* texture, const DrawList& list, int outputW, int outputH) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The return comes after the clear, so even an output without a size leaves no old picture
    // behind, and the letterbox is not asked about an empty output.
    if (outputW <= 0 || outputH <= 0) return;

    const Viewport view = Camera::letterbox(outputW, outputH);
    const SDL_FRect viewRect = snapped(view.x, view.y, view.x + view.w, view.y + view.h);
    SDL_SetRenderDrawColor(renderer, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b),
                           255);
    SDL_RenderFillRectF(renderer, &viewRect);

    // Nothing spills into the bars.
    const SDL_Rect clip{static_cast<int>(viewRect.x), static_cast<int>(viewRect.y),
                        static_cast<int>(viewRect.w), static_cast<int>(viewRect.h)};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const float vx0 = viewRect.x, vy0 = viewRect.y, vx1 = viewRect.x + viewRect.w,
                vy1 = viewRect.y + viewRect.h;

    for (const DrawQuad& q : list.quads) {
        if (q.w <= 0.0f || q.h <= 0.0f || q.tint.a <= 0.0f) continue;
        // World y grows upwards and screen y downwards, so the quad's top edge is y + h.
        const Vec2 topLeft = Camera::worldToScreen(Vec2{q.x, q.y + q.h}, outputW, outputH);
        const Vec2 bottomRight = Camera::worldToScreen(Vec2{q.x + q.w, q.y}, outputW, outputH);
        const SDL_FRect dst = snapped(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
        // Written as a negated test so that a size that is not a number is skipped too. A quad
        // that rounds to no pixels at all is dropped here.
        if (!(dst.w > 0.0f && dst.h > 0.0f)) continue;
        if (q.srcW == 0) {
            const float x0 = std::max(dst.x, vx0), y0 = std::max(dst.y, vy0);
            const SDL_FRect seen{x0, y0, std::min(dst.x + dst.w, vx1) - x0,
                                 std::min(dst.y + dst.h, vy1) - y0};
            if (seen.w <= 0.0f || seen.h <= 0.0f) continue;
            SDL_SetRenderDrawColor(renderer, channel(q.tint.r), channel(q.tint.g), channel(q.tint.b),
                                   channel(q.tint.a));
            SDL_RenderFillRectF(renderer, &seen);
            continue;
        }
        if (texture == nullptr) continue;
        // The tint is state of the shared texture and stays from one copy to the next, so it is
        // set again for each textured quad.
        SDL_SetTextureColorMod(texture, channel(q.tint.r), channel(q.tint.g), channel(q.tint.b));
        SDL_SetTextureAlphaMod(texture, channel(q.tint.a));
        const SDL_RendererFlip flip = q.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        // Cutting the two axes separately gives at most three runs each, so at most nine copies.
        // Quads fully inside the view take one run per axis and a single copy.
        if (q.rotation == 0.0f) {
            Span xs[3], ys[3];
            const int nx = visibleSpans(dst.x, dst.x + dst.w, q.srcX, q.srcW, vx0, vx1, q.flipX, xs);
            const int ny = visibleSpans(dst.y, dst.y + dst.h, q.srcY, q.srcH, vy0, vy1, false, ys);
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    const SDL_Rect src{xs[i].src, ys[j].src, xs[i].count, ys[j].count};
                    const SDL_FRect part{xs[i].d0, ys[j].d0, xs[i].d1 - xs[i].d0, ys[j].d1 - ys[j].d0};
                    SDL_RenderCopyExF(renderer, texture, &src, &part, 0.0, nullptr, flip);
                }
            }
            continue;
        }
        // A turned quad is drawn whole where any of it can be seen.
        if (!overlaps(turnedBounds(q, outputW, outputH), viewRect)) continue;
        const SDL_Rect src{q.srcX, q.srcY, q.srcW, q.srcH};
        // SDL turns clockwise on a y-down screen, about a point given from the rectangle's corner.
        const Vec2 pivot = Camera::worldToScreen(Vec2{q.pivotX, q.pivotY}, outputW, outputH);
        // SDL wants the turning point relative to dst, while the pivot is a world position: a
        // pivot at screen (50, 40) and a corner at (30, 30) give (20, 10). The angle is negated
        // because the quad's rotation counts the other way round from SDL's.
        const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
        SDL_RenderCopyExF(renderer, texture, &src, &dst, -static_cast<double>(q.rotation), &centre, flip);
    }
    // The clip is state of the renderer and would otherwise cut whatever is drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
}

SDL_Rect framePlacement(int outputW, int outputH) {
    if (outputW <= 0 || outputH <= 0) return SDL_Rect{0, 0, 0, 0};
    const double fit =
        std::min(static_cast<double>(outputW) / kFrameWidth, static_cast<double>(outputH) / kFrameHeight);
    // Whole pixels unless they would leave a fifth of the output or more unused.
    constexpr double kWholeAtLeast = 0.8;
    const double whole = std::floor(fit);
    // A 1366 x 768 output fits 2.13 times; 2 is at least 0.8 of that, so the frame is 1280 x 720
    // at (43, 24). A 1000 x 600 output fits 1.5625 times, 1 is too small, and the frame becomes
    // 1000 x 563 at (0, 18). Outputs smaller than the frame have whole = 0 and use the fit.
    const double scale = whole >= 1.0 && whole >= kWholeAtLeast * fit ? whole : fit;
    // Rounding must not make the frame wider than the output, or the offsets below would turn
    // negative. The lower limit keeps a very thin output from giving an empty rectangle.
    const int w = std::clamp(static_cast<int>(std::lround(kFrameWidth * scale)), 1, outputW);
    const int h = std::clamp(static_cast<int>(std::lround(kFrameHeight * scale)), 1, outputH);
    return SDL_Rect{(outputW - w) / 2, (outputH - h) / 2, w, h};
}

void outputToFrame(float px, float py, int outputW, int outputH, float& fx, float& fy) {
    const SDL_Rect r = framePlacement(outputW, outputH);
    // The inverse of framePlacement(): on 1366 x 768, px 683 gives (683 - 43) * 640 / 1280 = 320,
    // the middle of the frame. An output without a size gives 0 instead of dividing by zero.
    fx = r.w > 0 ? (px - static_cast<float>(r.x)) * kFrameWidth / static_cast<float>(r.w) : 0.0f;
    fy = r.h > 0 ? (py - static_cast<float>(r.y)) * kFrameHeight / static_cast<float>(r.h) : 0.0f;
}

void outputToLetterbox(float px, float py, int outputW, int outputH, float& x, float& y) {
    float fx = 0, fy = 0;
    outputToFrame(px, py, outputW, outputH, fx, fy);
    const Viewport v = Camera::letterbox(outputW, outputH);
    // The frame's corners map to the letterbox's corners, so (0, 0) becomes the viewport's top
    // left and (640, 360) its bottom right.
    x = v.x + fx * v.w / static_cast<float>(kFrameWidth);
    y = v.y + fy * v.h / static_cast<float>(kFrameHeight);
}

FrameTarget::~FrameTarget() {
    release();
}

void FrameTarget::release() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

SDL_Texture* FrameTarget::get(SDL_Renderer* renderer) {
    // A failure is remembered, so a renderer without targets is asked once and not for each frame
    // or pointer event. release() leaves that flag set.
    if (texture_ != nullptr || unsupported_) return texture_;
    if (SDL_RenderTargetSupported(renderer) == SDL_TRUE)
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kFrameWidth,
                                     kFrameHeight);
    unsupported_ = texture_ == nullptr;
    if (texture_ != nullptr) {
        // The frame is a finished picture, so it replaces what lies beneath instead of blending
        // with it.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    return texture_;
}

void drawFrame(SDL_Renderer* renderer, FrameTarget& target, SDL_Texture* texture, const DrawList& list,
               int outputW, int outputH) {
    SDL_Texture* frame = target.get(renderer);
    // Both failures lead to the same fallback: the list is drawn at the output's own size, with
    // drawList() making the bars.
    if (frame == nullptr || SDL_SetRenderTarget(renderer, frame) != 0) {
        drawList(renderer, texture, list, outputW, outputH);
        return;
    }
    drawList(renderer, texture, list, kFrameWidth, kFrameHeight);
    // The target has to be the output again before the frame can be copied, as a texture cannot be
    // read while it is being drawn to.
    SDL_SetRenderTarget(renderer, nullptr);
    const SDL_Rect place = framePlacement(outputW, outputH);
    // The bars, where there are any: a clear is a pass over every pixel of the window.
    if (place.w < outputW || place.h < outputH) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, frame, nullptr, &place);
}

}  // namespace vk::sdl
