// The page's entry point: the desktop's session and window loop, one tick per animation frame of
// the browser instead of a blocking loop, and the saved progress kept in the browser's storage.
// The page (web/pre.js) turns its URL's parameters into the command line and mounts /save over
// IndexedDB before main runs.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/session.hpp"
#include "app/web/save_sync.hpp"
#include "app/window_loop.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/sound/clip_library.hpp"
#include "engine/sound/pending_audio.hpp"
#include "engine/store/store.hpp"

namespace varkun {

namespace {

constexpr const char* kSaveFolder = "/save/";
constexpr const char* kSavePath = "/save/progress.db";

EM_JS(void, announceEnd, (int code), { Module.varkunEnded(code); });

struct Page {
    Options options;
    vk::PendingAudio audio;  // plays wait here for the device and for their clip's samples
    std::unique_ptr<vk::SdlPlatform> platform;
    std::unique_ptr<Session> session;
    std::unique_ptr<WindowLoop> loop;
    SaveSync save{kSaveFolder};
    bool started = false;
    bool bundleFreed = false;
};

// Everything of the preloaded bundle is in the game's memory once the assets have loaded and
// every clip is read or rendered; the bundle's files hold one more copy of it all (most of it
// sound), which a phone can use better.
void freeBundleOnceRead(Page& p) {
    if (p.bundleFreed || p.session->assets().clips().queued() > 0) return;
    p.bundleFreed = true;
    std::error_code ec;
    for (const auto& root : p.session->assets().roots()) std::filesystem::remove_all(root, ec);
#if defined(VARKUN_SOUND_CACHE)
    std::filesystem::remove_all(VARKUN_SOUND_CACHE, ec);
#endif
}

Page& page() {
    static Page p;
    return p;
}

// Made in the first animation frame rather than in main: the renderer sets the main loop's
// timing, which needs the loop to exist.
bool start(Page& p) {
    std::string error;
    vk::SdlPlatformOptions platformOptions;
    platformOptions.settingsFolder = kSaveFolder;  // the mute setting is kept with the progress
    p.platform = vk::SdlPlatform::create(platformOptions, error);
    if (!p.platform) {
        std::fprintf(stderr, "varkun: %s\n", error.c_str());
        return false;
    }
    int code = 0;
    p.session = Session::create(p.options, &p.audio, code);
    if (!p.session) return false;
#if defined(VARKUN_SOUND_CACHE)
    // Rendered at build time and preloaded; without it the loop renders the clips in slices.
    p.session->assets().clips().setCacheFolder(VARKUN_SOUND_CACHE);
#endif
    // Every clip is read ahead, long music too, since the bundle it comes from is freed once
    // the queue is empty.
    p.session->assets().clips().startSlicing();
    p.audio.setTarget(&p.platform->audio());
    p.loop = std::make_unique<WindowLoop>(*p.session, *p.platform, p.audio);
    return true;
}

void end(Page& p, int code) {
    emscripten_cancel_main_loop();
    p.save.flush();
    announceEnd(code);
}

void tick() {
    Page& p = page();
    if (!p.started) {
        p.started = true;
        if (!start(p)) end(p, 2);
        return;
    }
    const bool going = p.loop->tick();
    p.save.afterTick();
    freeBundleOnceRead(p);
    if (!going) end(p, p.loop->exitCode());
}

}  // namespace

}  // namespace varkun

// For the page's tests: a saved value as the game reads it now (0 before the game has started).
extern "C" EMSCRIPTEN_KEEPALIVE int varkun_progress(const char* key) {
    varkun::Page& p = varkun::page();
    return p.session ? p.session->game().store().get(key) : 0;
}

// For the page's tests and measurements: the number of the last simulation frame run.
extern "C" EMSCRIPTEN_KEEPALIVE double varkun_frame() {
    varkun::Page& p = varkun::page();
    return p.session ? static_cast<double>(p.session->game().frameNumber()) : 0.0;
}

int main(int argc, char** argv) {
    using namespace varkun;
    Page& p = page();
    std::vector<std::string> args(argv + 1, argv + argc);
    bool help = false, version = false;
    std::string error;
    if (!parseOptions(args, p.options, help, version, error)) {
        std::fprintf(stderr, "varkun: %s\n", error.c_str());
        announceEnd(2);
        return 2;
    }
    if (p.options.save.empty()) p.options.save = kSavePath;
    // The browser calls tick() once per display refresh; main returns and the page lives on.
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
