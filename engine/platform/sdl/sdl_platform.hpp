#pragma once
// The desktop backend: a resizable window with an SDL renderer, keyboard, mouse, touch and game
// controllers, and the SDL2_mixer audio. SDL's own types stay inside the .cpp files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"

namespace vk {

class Atlas;
class SdlAudio;

struct SdlPlatformOptions {
    std::string title = "Varkun";
    int width = 1280;  // initial window size in screen points
    int height = 720;
    bool audio = true;
    // Where settings.txt lives; empty means SDL's pref path for the game.
    std::string settingsFolder;
    // The window stays hidden until show(): it can be made while the game is still loading,
    // and never appears when the game cannot start.
    bool hidden = false;
    // The game lets its copy of the atlas go once the window's texture holds it (not when it
    // still draws screenshots from it): each band's memory goes back as it is uploaded.
    bool atlasCopyGoes = false;
};

class SdlPlatform final : public Platform {
public:
    // The mouse's left button acts as this touch, so buttons can be clicked.
    static constexpr std::int32_t kMouseTouchId = 1000;

    // Opens the window (the audio device opens later, in openAudio()). Without a display returns
    // nullptr and a one-line reason in `error`; without an audio device the game is silent, never
    // a failure.
    static std::unique_ptr<SdlPlatform> create(const SdlPlatformOptions& options, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Shows a window made hidden.
    void show();

    bool pollEvents(InputTracker& tracker, const std::function<void(const InputAction&)>& record) override;
    bool paused() const override;
    bool minimized() const override;
    bool takeExposed() override;
    // Larger than the window's size in points on high-DPI screens.
    void outputSize(int& w, int& h) const override;

    // Waits for the display refresh when vsync is on.
    void present(const DrawList& list, const Atlas& atlas) override;
    bool atlasUploaded() const override;
    bool presentWaits() const override;

    double now() const override;
    double sinceProcessStart() const override;
    static double secondsSinceProcessStart();
    void sleep(double seconds) override;
    void waitForEvents(double seconds) override;

    // Can take a tenth of a second: the loop calls it once the first picture is up.
    AudioSink& openAudio() override;
    bool hasAudioDevice() const;
    void setAudioPaused(bool paused) override;
    bool playsClip(const Pcm& clip) const override;
    void forgetClip(const Pcm& clip) override;
    bool muted() const override;
    void setMuted(bool muted) override;
    void toggleFullscreen();

    std::string describe() const override;

private:
    SdlPlatform();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vk
