#include "engine/platform/sdl/sdl_draw.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/camera.hpp"

namespace vk::sdl {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Whole pixels at both edges, so neighbouring tiles meet without seams or overlaps.
SDL_FRect snapped(float left, float top, float right, float bottom) {
    const float x0 = std::round(left), y0 = std::round(top);
    return SDL_FRect{x0, y0, std::round(right) - x0, std::round(bottom) - y0};
}

}  // namespace

AtlasTexture::~AtlasTexture() {
    release();
}

void AtlasTexture::release() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0;
    version_ = -1;
    missing_.clear();
    missingCount_ = 0;
}

bool AtlasTexture::upload(const Atlas& atlas, int band, std::string& error) {
    if (!missing_[static_cast<std::size_t>(band)]) return true;
    missing_[static_cast<std::size_t>(band)] = false;
    --missingCount_;
    const int top = band * kBandRows;
    const SDL_Rect rows{0, top, width_, std::min(kBandRows, height_ - top)};
    const std::uint32_t* pixels =
        atlas.pixels().data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(width_);
    if (SDL_UpdateTexture(texture_, &rows, pixels, width_ * 4) == 0) return true;
    error = std::string("cannot upload the atlas texture: ") + SDL_GetError();
    return false;
}

void AtlasTexture::uploadMore(const Atlas& atlas, int bands) {
    std::string error;
    for (std::size_t b = 0; b < missing_.size() && bands > 0 && missingCount_ > 0; ++b) {
        if (!missing_[b]) continue;
        upload(atlas, static_cast<int>(b), error);
        --bands;
    }
}

bool AtlasTexture::sync(SDL_Renderer* renderer, const Atlas& atlas, std::string& error,
                        const DrawList* list) {
    if (texture_ != nullptr && version_ == atlas.version()) {
        // What this list draws from is in the texture before it is drawn.
        if (missingCount_ > 0) {
            if (list == nullptr) {
                uploadMore(atlas, missingCount_);
            } else {
                for (const DrawQuad& q : list->quads) {
                    if (q.srcW == 0 || q.srcH <= 0) continue;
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
    if (w <= 0 || h <= 0 || atlas.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h)) {
        release();
        version_ = atlas.version();
        return true;  // nothing packed yet: plain rectangles still draw
    }
    if (texture_ == nullptr || w != width_ || h != height_) {
        release();
        SDL_RendererInfo info{};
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
    version_ = atlas.version();
    // Uploaded by bands: a start uploads only what its first picture shows.
    missingCount_ = (h + kBandRows - 1) / kBandRows;
    missing_.assign(static_cast<std::size_t>(missingCount_), true);
    return sync(renderer, atlas, error, list);
}

void drawList(SDL_Renderer* renderer, SDL_Texture* texture, const DrawList& list, int outputW, int outputH) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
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

    for (const DrawQuad& q : list.quads) {
        if (q.w <= 0.0f || q.h <= 0.0f || q.tint.a <= 0.0f) continue;
        const Vec2 topLeft = Camera::worldToScreen(Vec2{q.x, q.y + q.h}, outputW, outputH);
        const Vec2 bottomRight = Camera::worldToScreen(Vec2{q.x + q.w, q.y}, outputW, outputH);
        const SDL_FRect dst = snapped(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
        if (dst.w <= 0.0f || dst.h <= 0.0f) continue;
        if (q.srcW == 0) {
            SDL_SetRenderDrawColor(renderer, channel(q.tint.r), channel(q.tint.g), channel(q.tint.b),
                                   channel(q.tint.a));
            SDL_RenderFillRectF(renderer, &dst);
            continue;
        }
        if (texture == nullptr) continue;
        const SDL_Rect src{q.srcX, q.srcY, q.srcW, q.srcH};
        SDL_SetTextureColorMod(texture, channel(q.tint.r), channel(q.tint.g), channel(q.tint.b));
        SDL_SetTextureAlphaMod(texture, channel(q.tint.a));
        const SDL_RendererFlip flip = q.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        if (q.rotation == 0.0f) {
            SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, nullptr, flip);
            continue;
        }
        // SDL turns clockwise on a y-down screen, about a point given from the rectangle's corner.
        const Vec2 pivot = Camera::worldToScreen(Vec2{q.pivotX, q.pivotY}, outputW, outputH);
        const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
        SDL_RenderCopyExF(renderer, texture, &src, &dst, -static_cast<double>(q.rotation), &centre, flip);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace vk::sdl
