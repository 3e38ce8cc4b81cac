#pragma once
// Drawing a DrawList with an SDL renderer: the one code path shared by the window and the
// off-screen screenshot, so both show the same picture. Internal to the SDL backend.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/gfx/atlas.hpp"
#include "engine/gfx/draw_list.hpp"

namespace vk::sdl {

// The atlas as a texture of one renderer, uploaded again when the atlas is repacked.
class AtlasTexture {
public:
    AtlasTexture() = default;
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;
    ~AtlasTexture();

    // Makes sure the texture holds the atlas's current pixels; false (with `error`) when the
    // renderer cannot hold it. With `list`, only the bands of rows the list draws from are
    // uploaded now; uploadMore() brings the rest, a few bands at a time.
    bool sync(SDL_Renderer* renderer, const Atlas& atlas, std::string& error, const DrawList* list = nullptr);
    // Uploads up to `bands` bands not yet in the texture.
    void uploadMore(const Atlas& atlas, int bands);
    // Rows a band holds: 2048 pixels wide, half a megabyte.
    static constexpr int kBandRows = 64;
    SDL_Texture* texture() const { return texture_; }
    // Every band of the current atlas is in the texture.
    bool complete() const { return texture_ != nullptr && missingCount_ == 0; }
    // Drops the texture (before its renderer goes).
    void release();
    // The game's copy of the atlas goes once the texture holds it: each band's memory is given
    // back as soon as it is uploaded, so the two copies are never whole at once.
    void giveBackUploadedBands() { giveBack_ = true; }

private:
    bool upload(const Atlas& atlas, int band, std::string& error);
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    int version_ = -1;
    std::vector<bool> missing_;  // bands not uploaded yet
    int missingCount_ = 0;
    bool giveBack_ = false;
};

// Clears the whole output to black (the bars), fills the 16:9 viewport with the list's clear
// colour and draws the quads in order. `texture` may be null (textured quads are then skipped).
// Each quad is cut to the viewport first, so a picture far larger than the view costs what is seen.
void drawList(SDL_Renderer* renderer, SDL_Texture* texture, const DrawList& list, int outputW, int outputH);

// The picture at its own pixel size: the view at 16 pixels a unit.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 360;

// Where the frame goes on an output of that size, centred between black bars: scaled by whole
// pixels where that fills most of the output, else by the largest scale that fits (nearest
// neighbour either way, so art pixels stay whole, only some a screen pixel wider).
SDL_Rect framePlacement(int outputW, int outputH);
// An output pixel position in frame pixels (outside 0..640 x 0..360 over the bars).
void outputToFrame(float px, float py, int outputW, int outputH, float& fx, float& fy);
// An output pixel position where the game's letterbox of the whole output (Camera) puts the same
// point of the picture: what input positions are given in.
void outputToLetterbox(float px, float py, int outputW, int outputH, float& x, float& y);

// A render target of the frame's size for one renderer.
class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();
    // The target, made on first use; null where the renderer has no render targets.
    SDL_Texture* get(SDL_Renderer* renderer);
    void release();

private:
    SDL_Texture* texture_ = nullptr;
    bool unsupported_ = false;
};

// Draws the list at the frame's own size into `target`, then the frame onto the whole output
// (framePlacement, black bars). Without a target the list is drawn straight to the output.
void drawFrame(SDL_Renderer* renderer, FrameTarget& target, SDL_Texture* texture, const DrawList& list,
               int outputW, int outputH);

}  // namespace vk::sdl
