/*
 * Draws a frame into memory and turns pixels into PNG files and back. A Game is first built into a
 * draw list, the list is drawn by SDL's software renderer onto a surface and read back as RGBA
 * bytes, and those bytes are encoded and written. A step that returns false ends the chain. The
 * surface, renderer and texture last for one call only.
 */
#include "engine/platform/sdl/screenshot.hpp"

#include <SDL.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "engine/base/replace_file.hpp"
#include "engine/core/object_drawing.hpp"
#include "engine/gfx/atlas.hpp"
#include "engine/platform/sdl/sdl_draw.hpp"

namespace vk {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

}  // namespace

bool renderOffscreen(const DrawList& list, const Atlas& atlas, int width, int height,
                     std::vector<std::uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "screenshot size must be positive";
        return false;
    }
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = std::string("cannot create an off-screen surface: ") + SDL_GetError();
        return false;
    }
    // The renderer draws into the surface's pixels without owning them, so it is declared second
    // and destroyed before the surface.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return false;
    }
    // Declared after the renderer so it goes first.
    sdl::AtlasTexture texture;
    if (!texture.sync(renderer.get(), atlas, error)) return false;
    // Drawn at the frame's own size and scaled up, as the window shows it.
    sdl::FrameTarget frame;
    sdl::drawFrame(renderer.get(), frame, texture.texture(), list, width, height);

    // Four bytes a pixel with no padding between rows: 1280 x 720 gives 3,686,400 bytes, and the
    // pitch passed below is 5,120.
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Reading back also flushes the renderer's batched commands.
    if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        error = std::string("cannot read the off-screen picture: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // Checked before libpng, which reads height rows of width * 4 bytes from a bare pointer and
    // cannot know where the vector ends.
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "picture data is smaller than its size";
        return false;
    }
    // libpng needs the struct zeroed and its version set before the first call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory first: the file is then written beside the target and renamed over it,
    // so a failed write never leaves a broken picture or removes one that was there.
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the encoded size; the second one fills a
    // buffer of that size and stores the byte count it wrote back in size.
    if (png_image_write_get_memory_size(image, size, 0, rgba.data(), width * 4, nullptr) == 0) {
        error = "cannot encode " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), width * 4, nullptr) == 0) {
        error = "cannot encode " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    std::string why;
    if (!replaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), size), why)) {
        error = "cannot write " + why;
        return false;
    }
    return true;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // The format has to be set before this, since PNG_IMAGE_SIZE works from it: a 2 x 3 picture
    // takes 24 bytes, whatever layout the file has.
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        error = "cannot decode " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // Set only after a full decode, so a failed read leaves the caller's width and height as they
    // were, though rgba may already be resized.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool saveScreenshot(const DrawList& list, const Atlas& atlas, int width, int height, const std::string& path,
                    std::string& error) {
    std::vector<std::uint8_t> rgba;
    // The && stops at a failed draw, so path is not touched unless there is a complete picture to
    // write.
    return renderOffscreen(list, atlas, width, height, rgba, error) &&
           writePng(path, width, height, rgba, error);
}

bool saveScreenshot(const Game& game, const Atlas& atlas, int width, int height, const std::string& path,
                    std::string& error) {
    DrawList list;
    buildDrawList(game, atlas, list);
    return saveScreenshot(list, atlas, width, height, path, error);
}

}  // namespace vk
