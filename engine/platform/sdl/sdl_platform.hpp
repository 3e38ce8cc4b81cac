#pragma once
// The desktop backend: a resizable window with an SDL renderer, keyboard, mouse, touch and game
// controllers, and the SDL2_mixer audio. SDL's own types stay inside the .cpp files.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/draw_list.hpp"
#include "engine/input/input.hpp"
#include "engine/input/script.hpp"
#include "engine/sound/audio_sink.hpp"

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
};

class SdlPlatform final {
public:
    // The mouse's left button acts as this touch, so buttons can be clicked.
    static constexpr std::int32_t kMouseTouchId = 1000;

    // Opens the window and the audio device. Without a display returns nullptr and a one-line
    // reason in `error`; without an audio device the game is silent, never a failure.
    static std::unique_ptr<SdlPlatform> create(const SdlPlatformOptions& options, std::string& error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The sink sound sources play through (silent when there is no device). What is played
    // before openAudio() is held and starts when the device opens.
    AudioSink& audio();
    // Shows a window made hidden.
    void show();
    // Opens the audio device, which can take a tenth of a second: the loop calls it once the
    // first picture is up. Without a device the game stays silent.
    void openAudio();
    bool hasAudioDevice() const;
    // Whether the device (or what waits for it to open) still plays or holds this clip.
    bool playsClip(const Pcm& clip) const;
    // Lets go of what the device made of a clip nothing plays any more.
    void forgetClip(const Pcm& clip);

    // Handles every pending event: feeds the tracker, reports each input action fed to it through
    // `record`, and handles the window's own keys (fullscreen, mute). False once the window closed.
    bool pollEvents(InputTracker& tracker, const std::function<void(const InputAction&)>& record);
    // Minimised or without focus: the game holds its frames and its sound.
    bool paused() const;
    // Minimised or hidden: nothing is shown, so nothing is drawn (some drivers would block).
    bool minimized() const;
    // Holds or resumes the sound when paused() changes.
    void setAudioPaused(bool paused);

    // The drawable size in pixels (larger than the window's on high-DPI screens).
    void outputSize(int& w, int& h) const;
    // Draws the list and presents it (waits for the display refresh when vsync is on).
    void present(const DrawList& list, const Atlas& atlas);
    // The whole atlas is in the window's texture, so the game's own copy can go.
    bool atlasUploaded() const;
    // False when presenting does not wait for the display, so the loop must sleep itself.
    bool presentWaits() const;
    // Sleeps about `seconds` (for loops without vsync).
    void sleep(double seconds);
    // Sleeps until an event arrives or `seconds` pass (while paused: no frames, no redraws).
    void waitForEvents(double seconds);
    // True once after the window system asked for the picture again (uncovered, resized).
    bool takeExposed();
    // Seconds on a monotonic clock.
    double now() const;
    // Seconds from the start of the process to now.
    double sinceProcessStart() const;
    static double secondsSinceProcessStart();

    bool muted() const;
    void setMuted(bool muted);
    void toggleFullscreen();
    // Short description of the renderer and audio, for timing reports.
    std::string describe() const;

private:
    SdlPlatform();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vk
