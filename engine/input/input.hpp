#pragma once
// One frame's input: keys (down this frame / held), touches with phases, screen size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

enum class Key : int { Up = 0, Down = 1, Left = 2, Right = 3 };
constexpr int kKeyCount = 4;
std::optional<Key> keyFromName(std::string_view name);  // "up", "down", "left", "right"
const char* keyName(Key key);

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
std::optional<TouchPhase> touchPhaseFromName(std::string_view name);
const char* touchPhaseName(TouchPhase phase);

struct Touch {
    std::int32_t id = 0;
    float x = 0;  // pixels from the left edge of the screen
    float y = 0;  // pixels from the top edge
    TouchPhase phase = TouchPhase::Began;
};

struct InputSnapshot {
    std::array<bool, kKeyCount> down{};  // went down this frame
    std::array<bool, kKeyCount> held{};  // held now
    std::vector<Touch> touches;          // in the order the fingers went down
    int screenWidth = 1280;
    int screenHeight = 720;
    std::vector<std::string> presses;  // buttons pressed by name this frame (scripted)

    bool keyDown(Key k) const { return down[static_cast<int>(k)]; }
    bool keyHeld(Key k) const { return held[static_cast<int>(k)]; }
    bool keyDown(std::string_view name) const;
    bool keyHeld(std::string_view name) const;
};

// Turns raw key and touch events into per-frame snapshots with phases: a touch is reported as
// began in the frame it went down, stationary (or moved) after, ended or canceled once, then gone.
//
// At most kMaxTouches touches are down at once (a real screen reports a few dozen at most). When a
// new one would pass that, the oldest goes: reported as canceled if a snapshot has shown it, or
// dropped unseen if it went down in this same frame. So fingers whose end never comes (a lost
// event, a broken script) cannot pile up, and each frame costs in proportion to its own events.
class InputTracker {
public:
    static constexpr std::size_t kMaxTouches = 32;

    void keyEvent(Key key, bool down);
    void touchBegan(std::int32_t id, float x, float y);
    void touchMoved(std::int32_t id, float x, float y);
    void touchEnded(std::int32_t id, float x, float y);
    void touchCanceled(std::int32_t id);
    // A scripted touch report with an explicit phase (position kept when x, y are absent).
    void touchReport(std::int32_t id, TouchPhase phase, std::optional<float> x, std::optional<float> y);
    void setScreen(int w, int h);
    void press(std::string objectName);

    // This frame's snapshot; afterwards the tracker moves on (began -> stationary, ended -> gone,
    // down flags cleared, presses cleared).
    InputSnapshot next();
    // Touches down now (not ended or canceled), at most kMaxTouches.
    std::size_t liveTouches() const;
    // What is held now stops counting until it is let go (a scene load: the press that ended one
    // scene must not act in the next). Keys held now read as up until released; touches down now,
    // and any end still to report, are left out of the snapshots for good.
    void forgetHeld();

private:
    struct TrackedTouch {
        Touch touch;
        // An end that came in the frame the touch began waits one frame, so the began is seen.
        std::optional<TouchPhase> pendingEnd;
        float endX = 0, endY = 0;
        bool reported = false;   // a snapshot has shown it
        bool forgotten = false;  // down across a scene load: never shown again
    };
    TrackedTouch* live(std::int32_t id);
    // Drops the oldest touch still down when kMaxTouches are, to make room for a new one.
    void makeRoom();
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> forgotten_{};  // held across a scene load, not yet released
    std::vector<TrackedTouch> touches_;
    std::vector<std::string> presses_;
    int screenW_ = 1280, screenH_ = 720;
};

}  // namespace vk
