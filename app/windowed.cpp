#include "app/windowed.hpp"

#include <cstdio>

#include "app/window_loop.hpp"
#include "engine/platform/sdl/screenshot.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"

namespace varkun {

// Screenshots are drawn off screen, so a window and a headless run give the same picture.
void attachScreenshots(Session& session) {
    session.onScreenshot = [&session](std::int64_t, const std::string& path) {
        std::string error;
        if (!vk::saveScreenshot(session.game(), session.assets().atlas(), vk::kScreenshotWidth,
                                vk::kScreenshotHeight, path, error))
            std::fprintf(stderr, "varkun: screenshot %s: %s\n", path.c_str(), error.c_str());
    };
}

int playWindowed(const Options& options) {
    std::string error;
    auto platform = vk::SdlPlatform::create(vk::SdlPlatformOptions{}, error);
    if (!platform) {
        std::fprintf(stderr, "varkun: %s\n", error.c_str());
        return 2;
    }
    int code = 0;
    auto session = Session::create(options, &platform->audio(), code);
    if (!session) return code;
    attachScreenshots(*session);
    // Every clip is rendered (or read from the cache) before the first frame, so no sound waits.
    session->assets().clips().setCacheFolder(VARKUN_SOUND_CACHE);
    session->assets().clips().renderAll();
    return runWindowed(*session, *platform);
}

}  // namespace varkun
