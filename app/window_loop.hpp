#pragma once
// The windowed display loop: one tick() per display refresh polls input, runs the simulation
// frames that are due and presents the picture.
#include <cstddef>
#include <cstdint>

#include "engine/gfx/draw_list.hpp"
#include "engine/platform/frame_pacer.hpp"

namespace vk {
class PendingAudio;
class Platform;
}  // namespace vk

namespace varkun {

class Session;

class WindowLoop {
public:
    // `audio` is the game's sink: its plays wait there for the sound device, which opens once the
    // first picture is up, and for the slices of clips still rendering.
    WindowLoop(Session& session, vk::Platform& platform, vk::PendingAudio& audio);
    ~WindowLoop();

    // One display refresh. False when the loop is over (window closed or session finished); the
    // session has then been finished and exitCode() is the process's exit code.
    bool tick();
    int exitCode() const { return exitCode_; }
    // Frees the game's copy of the atlas once the window's texture holds it all (not when a
    // screenshot is still to be drawn off screen from it).
    void releaseAtlasOnceUploaded() { releaseAtlas_ = true; }

private:
    bool end();
    void present();
    void reportTiming() const;
    void renderSoundSlice();
    void releaseIdleMusic();
    static void returnFreedMemory();
    static constexpr std::int64_t kReleaseMusicEveryTicks = 60;

    Session& session_;
    vk::Platform& platform_;
    vk::PendingAudio& audio_;
    vk::FramePacer pacer_;
    vk::DrawList list_;
    bool haveList_ = false;
    bool releaseAtlas_ = false;
    bool paused_ = false;
    bool ended_ = false;
    int exitCode_ = 0;
    int screenW_ = 0, screenH_ = 0;

    // Startup and frame timing, printed when VARKUN_TIMING=1.
    bool timing_ = false;
    double startupSeconds_ = -1.0;
    double frameSeconds_ = 0.0;  // inside Session::runFrame
    std::int64_t ticks_ = 0;
    std::int64_t frames_ = 0;
    double firstTick_ = -1.0, lastTick_ = 0.0;
    // Longest sleep of a paused loop between looks at the window.
    static constexpr double kPausedWaitSeconds = 0.25;
    // Rendering work of the next slice between frames (see ClipLibrary), tuned to take ~3 ms.
    static constexpr double kSliceSeconds = 0.003;
    static constexpr std::size_t kMinSliceWork = 50000, kMaxSliceWork = 4000000;
    static constexpr double kWaitingFactor = 2.0;
    std::size_t sliceWork_ = 0;  // starts at ClipLibrary::kSliceWork
    std::int64_t slices_ = 0;
    double sliceSeconds_ = 0.0, longestSlice_ = 0.0;
    std::int64_t waitingTicks_ = 0;  // ticks that ended with a play still waiting for its clip
};

// Runs the window until it closes or the session ends; the process's exit code.
int runWindowed(Session& session, vk::Platform& platform, vk::PendingAudio& audio, bool releaseAtlas = false);

}  // namespace varkun
