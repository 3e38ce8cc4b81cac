// The floor for start-up and memory: the least a windowed SDL program does before its first
// picture (a window, an accelerated renderer with vsync like the game's, one cleared frame).
// Prints the milliseconds from process start to the first presented frame. An argument N keeps
// presenting for N frames in all, so peak memory can be compared over the same run; a second
// argument "software" takes SDL's software renderer straight into the window's pixels instead, as
// the game does where OpenGL runs on the processor.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
}

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    const bool software = argc > 2 && std::strcmp(argv[2], "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const Uint32 flags =
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 20, 10, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
    for (int f = 1; f < frames; ++f) {
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("bare window: startup %.1f ms to the first presented frame; peak memory %ld KB\n", ms,
                usage.ru_maxrss);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
