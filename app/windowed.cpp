#include "app/windowed.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/window_loop.hpp"
#include "engine/platform/sdl/screenshot.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/sound/audio_sink.hpp"

namespace varkun {

// Screenshots are drawn off screen, so a window and a headless run give the same picture.
void attachScreenshots(Session& session) {
    session.onScreenshot = [&session](std::int64_t, const std::string& path, std::string& error) {
        return vk::saveScreenshot(session.game(), session.assets().atlas(), vk::kScreenshotWidth,
                                  vk::kScreenshotHeight, path, error);
    };
}

namespace {

// Lets the game be built, and its assets checked, before the window and audio device exist.
class RelayAudio final : public vk::AudioSink {
public:
    vk::AudioSink* target = nullptr;
    void play(vk::ObjectId s, const vk::Pcm& c, float v, bool loop) override {
        if (target) target->play(s, c, v, loop);
    }
    void oneShot(vk::ObjectId s, const vk::Pcm& c, float v) override {
        if (target) target->oneShot(s, c, v);
    }
    void stop(vk::ObjectId s) override {
        if (target) target->stop(s);
    }
    void stopAll() override {
        if (target) target->stopAll();
    }
};

}  // namespace

int playWindowed(const Options& options) {
    // The assets load while the window and its renderer are made, which takes as long on some
    // machines. The window stays hidden until the game has started: a broken assets folder is
    // reported without any window showing.
    RelayAudio relay;
    int code = 0;
    std::unique_ptr<Session> session;
    std::thread loading([&] { session = Session::create(options, &relay, code); });
    std::string error;
    vk::SdlPlatformOptions platformOptions;
    platformOptions.hidden = true;
    auto platform = vk::SdlPlatform::create(platformOptions, error);
    loading.join();
    if (!session) return code;
    if (!platform) {
        std::fprintf(stderr, "varkun: %s\n", error.c_str());
        return 2;
    }
    platform->show();
    relay.target = &platform->audio();
    attachScreenshots(*session);
    // The loop renders the clips (or reads them from this cache): short ones before its first
    // frame, long ones a slice between frames.
    session->assets().clips().setCacheFolder(VARKUN_SOUND_CACHE);
    int exitCode = runWindowed(*session, *platform);
    relay.target = nullptr;  // the device goes before the game does
    return exitCode;
}

}  // namespace varkun
