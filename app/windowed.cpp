#include "app/windowed.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window_loop.hpp"
#include "engine/platform/sdl/screenshot.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/sound/pending_audio.hpp"

namespace varkun {

// Screenshots are drawn off screen, so a window and a headless run give the same picture.
void attachScreenshots(Session& session) {
    session.onScreenshot = [&session](std::int64_t, const std::string& path, std::string& error) {
        return vk::saveScreenshot(session.game(), session.assets().atlas(), vk::kScreenshotWidth,
                                  vk::kScreenshotHeight, path, error);
    };
}

int playWindowed(const Options& options) {
    // The game is built first, so a broken assets folder is reported before any window exists;
    // what it plays meanwhile waits for the audio (and for long clips to be rendered).
    vk::PendingAudio audio;
    int code = 0;
    std::unique_ptr<Session> session = Session::create(options, &audio, code);
    if (!session) return code;
    // Nothing long renders before the first picture: the loop renders the clips (or reads them
    // from this cache) a slice between frames, those asked for first, then the cheapest. Long
    // music waits until it is first played, so memory holds only the music a session plays.
    constexpr double kAheadUpToSeconds = 8.0;
    session->assets().clips().setCacheFolder(VARKUN_SOUND_CACHE);
    session->assets().clips().startSlicing(0.0, kAheadUpToSeconds);
    const double loaded = vk::SdlPlatform::secondsSinceProcessStart();
    std::string error;
    // Screenshots are drawn from the game's copy of the atlas; without one it goes once uploaded.
    const bool releaseAtlas = options.screenshots.empty();
    vk::SdlPlatformOptions platformOptions;
    platformOptions.settingsFolder = session->settingsFolder();  // the mute setting sits beside the progress
    platformOptions.atlasCopyGoes = releaseAtlas;
    auto platform = vk::SdlPlatform::create(platformOptions, error);
    if (!platform) {
        std::fprintf(stderr, "varkun: %s\n", error.c_str());
        return 2;
    }
    const char* timing = std::getenv("VARKUN_TIMING");
    if (timing != nullptr && std::string(timing) == "1")
        std::fprintf(stderr, "varkun timing: game loaded at %.1f ms, window and renderer up at %.1f ms\n",
                     loaded * 1000.0, platform->sinceProcessStart() * 1000.0);
    attachScreenshots(*session);
    int exitCode = runWindowed(*session, *platform, audio, releaseAtlas);
    audio.setTarget(nullptr);  // the device goes before the game does
    return exitCode;
}

}  // namespace varkun
