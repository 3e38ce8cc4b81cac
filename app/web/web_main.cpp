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
#include "app/web/web_audio.hpp"
#include "app/window_loop.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/sound/pending_audio.hpp"
#include "engine/store/store.hpp"

namespace varkun {

namespace {

constexpr const char* kSaveFolder = "/save/";
constexpr const char* kSavePath = "/save/progress.db";

EM_JS(void, announceEnd, (int code), { Module.varkunEnded(code); });
EM_JS(void, freeBundle, (), { Module.varkunFreeBundle(); });

struct Page {
    Options options;
    WebAudio audio;             // the browser decodes and plays the compressed clips
    vk::PendingAudio noSlices;  // the loop's sink for clips still rendering: none ever are
    std::unique_ptr<vk::SdlPlatform> platform;
    std::unique_ptr<Session> session;
    std::unique_ptr<WindowLoop> loop;
    SaveSync save{kSaveFolder};
    bool bundleFreed = false;
};

// The preloaded bundle's files are copied into the game's memory as the assets load; the
// bundle's own copy is of no more use after that.
void freeBundleOnceRead(Page& p) {
    if (p.bundleFreed) return;
    p.bundleFreed = true;
    std::error_code ec;
    for (const auto& root : p.session->assets().roots()) std::filesystem::remove_all(root, ec);
    freeBundle();
}

Page& page() {
    static Page p;
    return p;
}

// Made in the first animation frames rather than in main (the renderer sets the main loop's
// timing, which needs the loop to exist), the window in one and the game in the next, so the
// browser gets a turn between the two.
bool openWindow(Page& p) {
    std::string error;
    vk::SdlPlatformOptions platformOptions;
    platformOptions.settingsFolder = kSaveFolder;  // the mute setting is kept with the progress
    platformOptions.audio = false;                 // the browser's audio graph plays, not SDL's
    p.platform = vk::SdlPlatform::create(platformOptions, error);
    if (!p.platform) {
        std::fprintf(stderr, "varkun: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool startGame(Page& p) {
    int code = 0;
    p.session = Session::create(p.options, &p.audio, code);
    if (!p.session) return false;
    p.audio.attach(p.session->assets().clips());
    p.audio.setMuted(p.platform->muted());
    p.loop = std::make_unique<WindowLoop>(*p.session, *p.platform, p.noSlices);
    return true;
}

void end(Page& p, int code) {
    emscripten_cancel_main_loop();
    p.save.flush();
    announceEnd(code);
}

void tick() {
    Page& p = page();
    if (!p.platform) {
        if (!openWindow(p)) end(p, 2);
        return;
    }
    if (!p.loop) {
        if (!startGame(p)) end(p, 2);
        return;
    }
    const bool going = p.loop->tick();
    p.audio.setMuted(p.platform->muted());
    // The sound holds while the page is hidden and while the on-screen pause holds the run.
    const PauseAndMute* controls = p.session->onScreenControls();
    p.audio.setPaused(p.platform->paused() || (controls != nullptr && controls->holding()));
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
