#include "engine/platform/sdl/renderer_choice.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace vk::sdl {

bool softwareRasterizer(std::string_view glRenderer) {
    // Mesa's llvmpipe and softpipe (and its older swrast, "Software Rasterizer"), Intel's OpenSWR,
    // and the GL 1.1 that Windows draws alone.
    static constexpr std::array<std::string_view, 6> kNames = {"llvmpipe", "softpipe", "Software Rasterizer",
                                                               "swrast",   "SWR",      "GDI Generic"};
    for (std::string_view name : kNames)
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

namespace {

SDL_Renderer* acceleratedRenderer(SDL_Window* window) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

#if !defined(__EMSCRIPTEN__)
// A GPU the GL driver could use: a DRM device node or NVIDIA's own.
bool gpuDevice() {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("render", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// What the renderer's GL context says draws it; empty for a renderer without GL.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr)
        return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

SDL_Renderer* softwareRenderer(SDL_Window* window) {
    // Straight into the window's own pixels (X11 shared memory), not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
#endif

}  // namespace

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
#if !defined(__EMSCRIPTEN__)
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen == nullptr || *chosen == '\0') {
        SDL_Renderer* r = gpuDevice() ? nullptr : softwareRenderer(window);
        if (r != nullptr) return r;
        r = acceleratedRenderer(window);
        if (r != nullptr && softwareRasterizer(glRendererName(r))) {
            SDL_DestroyRenderer(r);
            r = softwareRenderer(window);
            if (r == nullptr) r = acceleratedRenderer(window);
        }
        return r != nullptr ? r : softwareRenderer(window);
    }
#endif
    SDL_Renderer* r = acceleratedRenderer(window);
    return r != nullptr ? r : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace vk::sdl
