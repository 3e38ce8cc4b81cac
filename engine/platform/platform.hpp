#pragma once
// What the window loop needs of a window, its clock and its sound device. The SDL backend is one;
// the loop's tests drive a scripted one.
#include <functional>
#include <string>

#include "engine/base/audio_sink.hpp"
#include "engine/base/pcm.hpp"
#include "engine/gfx/draw_list.hpp"
#include "engine/input/input.hpp"
#include "engine/input/script.hpp"  // InputAction

namespace vk {

class Atlas;

class Platform {
public:
    virtual ~Platform() = default;

    // Handles every pending event: feeds the tracker, reports each input action fed to it through
    // `record`, and handles the window's own keys. False once the window closed.
    virtual bool pollEvents(InputTracker& tracker, const std::function<void(const InputAction&)>& record) = 0;
    // Minimised or without focus: the game holds its frames and its sound.
    virtual bool paused() const = 0;
    // Minimised or hidden: nothing is shown, so nothing is drawn.
    virtual bool minimized() const = 0;
    // True once after the window system asked for the picture again (uncovered, resized).
    virtual bool takeExposed() = 0;
    // The drawable size in pixels.
    virtual void outputSize(int& w, int& h) const = 0;

    // Draws the list and presents it.
    virtual void present(const DrawList& list, const Atlas& atlas) = 0;
    // The whole atlas is in the window's texture, so the game's own copy can go.
    virtual bool atlasUploaded() const = 0;
    // False when presenting does not wait for the display, so the loop must sleep itself.
    virtual bool presentWaits() const = 0;

    // Seconds on a monotonic clock.
    virtual double now() const = 0;
    // Seconds from the start of the process to now.
    virtual double sinceProcessStart() const = 0;
    // Sleeps about `seconds`.
    virtual void sleep(double seconds) = 0;
    // Sleeps until an event arrives or `seconds` pass.
    virtual void waitForEvents(double seconds) = 0;

    // Opens the sound device, which can be slow, once; the sink to play through from then on
    // (a silent one without a device). Called again it returns the same sink.
    virtual AudioSink& openAudio() = 0;
    // Holds or resumes the sound when paused() changes.
    virtual void setAudioPaused(bool paused) = 0;
    // Whether the device still plays this clip, and letting go of what it made of one.
    virtual bool playsClip(const Pcm& clip) const = 0;
    virtual void forgetClip(const Pcm& clip) = 0;
    virtual bool muted() const = 0;
    virtual void setMuted(bool muted) = 0;

    // Short description of the renderer and audio, for timing reports.
    virtual std::string describe() const = 0;
};

}  // namespace vk
