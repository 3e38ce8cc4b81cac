#pragma once
// Which SDL renderer draws the window. Where OpenGL is itself drawn by the processor (Mesa's
// llvmpipe on a machine without a GPU, a virtual X server), SDL's own software renderer draws
// the same picture without loading the GL driver and its compiler: about half the memory and
// start-up of even a bare GL window, and a cheaper frame. Internal to the SDL backend.
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace vk::sdl {

// A GL_RENDERER string that names a rasteriser running on the processor.
bool softwareRasterizer(std::string_view glRenderer);

// A renderer for the window, or null (with SDL's error set) when none can be made. SDL_RENDER_DRIVER,
// where set, chooses as SDL documents it. Without a GPU device the software renderer is tried first;
// a GL renderer that turns out to be a software rasteriser is swapped for it.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

}  // namespace vk::sdl
