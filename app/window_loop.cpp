#include "app/window_loop.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/session.hpp"
#include "engine/core/object_drawing.hpp"
#include "engine/data/assets.hpp"
#include "engine/platform/platform.hpp"
#include "engine/sound/clip_library.hpp"
#include "engine/sound/pending_audio.hpp"

namespace varkun {

WindowLoop::WindowLoop(Session& session, vk::Platform& platform, vk::PendingAudio& audio)
    : session_(session), platform_(platform), audio_(audio) {
    const char* timing = std::getenv("VARKUN_TIMING");
    timing_ = timing != nullptr && std::strcmp(timing, "1") == 0;
    sliceWork_ = vk::ClipLibrary::kSliceWork;
    // A player's own window: an idle title plays a demo run, and the on-screen pause and sound
    // controls answer taps.
    if (session_.attractAllowed()) {
        session_.enableAttract();
        session_.enableOnScreenControls({[this] { return platform_.muted(); },
                                         [this](bool muted) { platform_.setMuted(muted); },
                                         [this](bool held) { platform_.setAudioPaused(held); }});
    }
}

WindowLoop::~WindowLoop() {
    if (timing_) reportTiming();
}

bool WindowLoop::end() {
    if (!ended_) {
        ended_ = true;
        exitCode_ = session_.finish();
    }
    return false;
}

bool WindowLoop::tick() {
    if (ended_) return false;
    const double start = platform_.now();
    const bool open = platform_.pollEvents(
        session_.input(), [this](const vk::InputAction& action) { session_.recordAction(action); });
    if (!open) return end();

    if (platform_.paused()) {
        if (!paused_) {
            paused_ = true;
            platform_.setAudioPaused(true);
        }
        // Nothing changes while paused: the last picture is drawn again only when the window
        // system lost it, and the loop sleeps until something happens.
        if (!platform_.minimized() && platform_.takeExposed()) present();
        platform_.waitForEvents(kPausedWaitSeconds);
        return true;
    }
    if (paused_) {
        paused_ = false;
        platform_.setAudioPaused(false);
        pacer_.reset();  // go on from where it stopped, without catching up the pause
        session_.focusRegained();
    }

    int w = 0, h = 0;
    platform_.outputSize(w, h);
    if (w > 0 && h > 0) {
        session_.input().setScreen(w, h);
        if (w != screenW_ || h != screenH_) {
            screenW_ = w;
            screenH_ = h;
            vk::InputAction action;
            action.kind = vk::InputAction::Kind::Screen;
            action.w = w;
            action.h = h;
            session_.recordAction(action);
        }
    }

    const int due = pacer_.tick(platform_.now());
    for (int i = 0; i < due && !session_.finished(); ++i) {
        const double frameStart = platform_.now();
        session_.runFrame();
        frameSeconds_ += platform_.now() - frameStart;
        ++frames_;
        haveList_ = false;
    }
    if (session_.finished()) return end();

    // A present that waits for the display paces the loop, so it comes every tick; without one, a
    // tick that ran no frame (woken a little early) has nothing new to show.
    if (due > 0 || platform_.presentWaits() || startupSeconds_ < 0.0) present();
    if (releaseAtlas_ && platform_.atlasUploaded()) {
        session_.assets().atlas().releasePixels();
        releaseAtlas_ = false;
        returnFreedMemory();
    }
    renderSoundSlice();
    audio_.update();  // a clip that waited for its slices starts now
    if (audio_.held() > 0) ++waitingTicks_;
    if (ticks_ % kReleaseMusicEveryTicks == 0) releaseIdleMusic();
    const double end = platform_.now();
    ++ticks_;
    if (firstTick_ < 0.0) firstTick_ = start;
    lastTick_ = end;
    if (!platform_.presentWaits()) platform_.sleep(pacer_.untilNextFrame(end));
    return true;
}

void WindowLoop::present() {
    if (!haveList_) {
        vk::buildDrawList(session_.shownGame(), session_.assets().atlas(), list_);
        haveList_ = true;
    }
    platform_.present(list_, session_.assets().atlas());
    if (startupSeconds_ < 0.0) {
        startupSeconds_ = platform_.sinceProcessStart();
        // The window shows the game; now the slow audio device, without catching up its time.
        audio_.setTarget(&platform_.openAudio());
        pacer_.reset();
    }
}

// Music played once is not kept for the rest of the session.
void WindowLoop::releaseIdleMusic() {
    const auto released = session_.assets().clips().releaseIdle(
        [this](const vk::Pcm& clip) { return audio_.holds(clip) || platform_.playsClip(clip); });
    for (const vk::Pcm* clip : released) platform_.forgetClip(*clip);
    if (!released.empty()) returnFreedMemory();
}

// Large blocks freed inside the heap keep their pages until the heap is trimmed.
void WindowLoop::returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// One slice of a long clip after the picture is up. A clip played before its slices are done is
// rendered whole when it is played.
void WindowLoop::renderSoundSlice() {
    vk::ClipLibrary& clips = session_.assets().clips();
    if (clips.queued() == 0) return;
    // While a play waits for its clip, slices are twice as long: the frame itself costs little.
    const double factor = audio_.held() > 0 ? kWaitingFactor : 1.0;
    const double start = platform_.now();
    clips.renderSlice(static_cast<std::size_t>(static_cast<double>(sliceWork_) * factor));
    const double spent = platform_.now() - start;
    // Held near its time on any machine: a slow phone does less a slice, a fast desktop more. It
    // grows slowly, since clips differ in what a unit of work costs and one fast slice says little.
    if (spent > 0.0) {
        const double scale = std::clamp(kSliceSeconds * factor / spent, 0.5, 1.25);
        sliceWork_ = std::clamp(static_cast<std::size_t>(static_cast<double>(sliceWork_) * scale),
                                kMinSliceWork, kMaxSliceWork);
    }
    ++slices_;
    sliceSeconds_ += spent;
    if (spent > longestSlice_) longestSlice_ = spent;
}

void WindowLoop::reportTiming() const {
    std::fprintf(stderr, "varkun timing: %s\n", platform_.describe().c_str());
    std::fprintf(stderr, "varkun timing: startup %.1f ms to the first presented frame\n",
                 startupSeconds_ * 1000.0);
    if (slices_ > 0)
        std::fprintf(stderr,
                     "varkun timing: %lld sound slices between frames, mean %.2f ms, longest %.2f ms; %zu "
                     "clips left\n",
                     static_cast<long long>(slices_), sliceSeconds_ * 1000.0 / static_cast<double>(slices_),
                     longestSlice_ * 1000.0, session_.assets().clips().queued());
    if (waitingTicks_ > 0)
        std::fprintf(stderr, "varkun timing: a play waited for its clip's slices in %lld ticks\n",
                     static_cast<long long>(waitingTicks_));
    if (ticks_ > 0) {
        const double span = lastTick_ - firstTick_;
        std::fprintf(stderr,
                     "varkun timing: %lld frames, mean frame %.3f ms; %lld ticks, mean tick %.2f ms; "
                     "%lld frames dropped\n",
                     static_cast<long long>(frames_),
                     frames_ > 0 ? frameSeconds_ * 1000.0 / static_cast<double>(frames_) : 0.0,
                     static_cast<long long>(ticks_), span * 1000.0 / static_cast<double>(ticks_),
                     static_cast<long long>(pacer_.droppedFrames()));
    }
}

int runWindowed(Session& session, vk::Platform& platform, vk::PendingAudio& audio, bool releaseAtlas) {
    WindowLoop loop(session, platform, audio);
    if (releaseAtlas) loop.releaseAtlasOnceUploaded();
    while (loop.tick()) {
    }
    return loop.exitCode();
}

}  // namespace varkun
