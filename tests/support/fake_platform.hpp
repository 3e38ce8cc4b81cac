#pragma once
// A window, clock and sound device the test drives: time moves only when the loop sleeps, waits
// or presents (a vsync'd present takes a refresh), and the window's state is set between ticks.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"

namespace testing_support {

// Every play that reaches the sound device, in order.
class RecordingSink final : public vk::AudioSink {
public:
    struct Play {
        vk::ObjectId source;
        const vk::Pcm* clip;
        bool oneShot;
    };
    std::vector<Play> plays;
    int stops = 0;

    void play(vk::ObjectId source, const vk::Pcm& clip, float, bool) override {
        plays.push_back({source, &clip, false});
    }
    void oneShot(vk::ObjectId source, const vk::Pcm& clip, float) override {
        plays.push_back({source, &clip, true});
    }
    void stop(vk::ObjectId) override { ++stops; }
    void stopAll() override { ++stops; }
};

class FakePlatform final : public vk::Platform {
public:
    // The window and the display.
    bool open = true;
    bool focused = true;
    bool minimized_ = false;
    bool exposed = false;
    int width = 1280, height = 720;
    double refresh = 1.0 / 60.0;  // what a present waits when it waits for the display
    bool vsync = true;
    // Sleeps in whole steps of this many seconds, rounded down (SDL_Delay's milliseconds); 0: exact.
    double sleepGrain = 0.0;
    bool uploaded = true;
    // Input fed to the game at the next poll.
    std::vector<vk::InputAction> pending;

    // What the loop did.
    double clock = 100.0;
    int presents = 0;
    std::vector<double> sleeps, waits;
    std::vector<bool> audioPauses;
    int audioOpens = 0;
    int presentsBeforeAudio = -1;  // presents done when the sound device opened
    RecordingSink device;
    std::set<const vk::Pcm*> sounding;  // clips the device still plays
    std::vector<const vk::Pcm*> forgotten;
    bool muted_ = false;
    std::function<void()> onPresent;

    bool pollEvents(vk::InputTracker& tracker,
                    const std::function<void(const vk::InputAction&)>& record) override {
        for (const vk::InputAction& a : pending) {
            if (a.kind == vk::InputAction::Kind::Key) tracker.keyEvent(a.key, a.down);
            if (record) record(a);
        }
        pending.clear();
        return open;
    }
    bool paused() const override { return minimized_ || !focused; }
    bool minimized() const override { return minimized_; }
    bool takeExposed() override {
        const bool was = exposed;
        exposed = false;
        return was;
    }
    void outputSize(int& w, int& h) const override {
        w = width;
        h = height;
    }

    void present(const vk::DrawList&, const vk::Atlas&) override {
        ++presents;
        if (vsync) clock += refresh;
        if (onPresent) onPresent();
    }
    bool atlasUploaded() const override { return uploaded; }
    bool presentWaits() const override { return vsync; }

    double now() const override { return clock; }
    double sinceProcessStart() const override { return clock; }
    void sleep(double seconds) override {
        sleeps.push_back(seconds);
        if (seconds > 0.0 && sleepGrain > 0.0)
            clock += std::max(1.0, std::floor(seconds / sleepGrain)) * sleepGrain;
        else if (seconds > 0.0)
            clock += seconds;
    }
    void waitForEvents(double seconds) override {
        waits.push_back(seconds);
        clock += seconds;
    }

    vk::AudioSink& openAudio() override {
        if (audioOpens++ == 0) presentsBeforeAudio = presents;
        return device;
    }
    void setAudioPaused(bool paused) override { audioPauses.push_back(paused); }
    bool playsClip(const vk::Pcm& clip) const override { return sounding.count(&clip) != 0; }
    void forgetClip(const vk::Pcm& clip) override { forgotten.push_back(&clip); }
    bool muted() const override { return muted_; }
    void setMuted(bool muted) override { muted_ = muted; }

    std::string describe() const override { return "fake"; }
};

}  // namespace testing_support
