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
    // Drops the texture (before its renderer goes).
    void release();

private:
    bool upload(const Atlas& atlas, int band, std::string& error);
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    int version_ = -1;
    std::vector<bool> missing_;  // bands not uploaded yet
    int missingCount_ = 0;
};

// Clears the whole output to black (the bars), fills the 16:9 viewport with the list's clear
// colour and draws the quads in order. `texture` may be null (textured quads are then skipped).
void drawList(SDL_Renderer* renderer, SDL_Texture* texture, const DrawList& list, int outputW, int outputH);

}  // namespace vk::sdl
