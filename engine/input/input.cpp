/*
 * Gathers key and touch events, screen size and scripted presses as they arrive, then hands them
 * out as one snapshot per call of next(). Every touch event goes through touchReport(), which
 * finds the finger's entry with live() and updates it, or calls makeRoom() and appends a new one.
 * next() copies the state first and only then ages it, so it must run once per frame: a second
 * call would already show began touches as stationary and key presses as gone. The name tables at
 * the top serve lookups in both directions.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <utility>

namespace vk {

namespace {

// Indexed by the value of Key, so the order must match the enum; kPhaseNames follows TouchPhase in
// the same way.
constexpr const char* kKeyNames[kKeyCount] = {"up", "down", "left", "right"};
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};

bool isEnd(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key key) {
    const int i = static_cast<int>(key);
    // The range check keeps an integer cast to Key from reading past the table.
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "?";
}

std::optional<TouchPhase> touchPhaseFromName(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (name == kPhaseNames[i]) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

const char* touchPhaseName(TouchPhase phase) {
    const int i = static_cast<int>(phase);
    return i >= 0 && i < 5 ? kPhaseNames[i] : "?";
}

bool InputSnapshot::keyDown(std::string_view name) const {
    auto k = keyFromName(name);
    return k && keyDown(*k);
}

bool InputSnapshot::keyHeld(std::string_view name) const {
    auto k = keyFromName(name);
    return k && keyHeld(*k);
}

void InputTracker::keyEvent(Key key, bool down) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kKeyCount) return;
    if (down) {
        // Auto-repeat of a key already held is not a new press.
        if (!held_[i]) down_[i] = true;
        held_[i] = true;
    } else {
        // down_ stays: a tap shorter than a frame still counts as a press.
        held_[i] = false;
        forgotten_[i] = false;
    }
}

// Searches from the newest entry and skips ended ones, including those whose end is still waiting.
// A finger that taps twice within a frame therefore gets a second entry under the same id.
InputTracker::TrackedTouch* InputTracker::live(std::int32_t id) {
    for (auto it = touches_.rbegin(); it != touches_.rend(); ++it)
        if (it->touch.id == id && !isEnd(it->touch.phase) && !it->pendingEnd) return &*it;
    return nullptr;
}

void InputTracker::touchBegan(std::int32_t id, float x, float y) {
    touchReport(id, TouchPhase::Began, x, y);
}
void InputTracker::touchMoved(std::int32_t id, float x, float y) {
    touchReport(id, TouchPhase::Moved, x, y);
}
void InputTracker::touchEnded(std::int32_t id, float x, float y) {
    touchReport(id, TouchPhase::Ended, x, y);
}
void InputTracker::touchCanceled(std::int32_t id) {
    touchReport(id, TouchPhase::Canceled, std::nullopt, std::nullopt);
}

std::size_t InputTracker::liveTouches() const {
    std::size_t n = 0;
    // A touch with a waiting end still has phase Began, so it counts as down until next() applies
    // that end.
    for (const auto& t : touches_)
        if (!isEnd(t.touch.phase)) ++n;
    return n;
}

void InputTracker::makeRoom() {
    if (liveTouches() < kMaxTouches) return;
    for (auto it = touches_.begin(); it != touches_.end(); ++it) {
        if (isEnd(it->touch.phase)) continue;
        if (it->reported) {
            // The game has seen it go down: tell it the touch is over.
            it->touch.phase = TouchPhase::Canceled;
            it->pendingEnd.reset();
        } else {
            // Erasing invalidates the iterator, which is fine only because the function returns
            // straight after.
            touches_.erase(it);
        }
        return;
    }
}

void InputTracker::touchReport(std::int32_t id, TouchPhase phase, std::optional<float> x,
                               std::optional<float> y) {
    TrackedTouch* t = live(id);
    // Stands in for a missing position on a new touch: 640, 360 on a 1280 x 720 screen.
    const float midX = static_cast<float>(screenW_) / 2, midY = static_cast<float>(screenH_) / 2;
    if (phase == TouchPhase::Began) {
        // The same finger id going down again means we missed its end: the new touch replaces it.
        if (t != nullptr) touches_.erase(touches_.begin() + (t - touches_.data()));
        makeRoom();
        TrackedTouch n;
        n.touch = Touch{id, x.value_or(midX), y.value_or(midY), TouchPhase::Began};
        touches_.push_back(n);
        return;
    }
    if (t == nullptr) {
        // An end for a finger we never saw go down (it went down before we were listening).
        if (isEnd(phase)) return;
        // A move for an unknown id starts a touch in the phase given, so it is never reported as
        // began.
        makeRoom();
        TrackedTouch n;
        n.touch = Touch{id, x.value_or(midX), y.value_or(midY), phase};
        touches_.push_back(n);
        return;
    }
    // A cancel carries no position, so the touch keeps its last one.
    const float nx = x.value_or(t->touch.x), ny = y.value_or(t->touch.y);
    if (isEnd(phase) && t->touch.phase == TouchPhase::Began) {
        t->pendingEnd = phase;
        t->endX = nx;
        t->endY = ny;
        return;
    }
    t->touch.x = nx;
    t->touch.y = ny;
    // A touch stays began for its whole first frame, whatever else it does in it.
    if (t->touch.phase != TouchPhase::Began) t->touch.phase = phase;
}

void InputTracker::forgetHeld() {
    forgotten_ = held_;
    for (auto& t : touches_) t.forgotten = true;
}

void InputTracker::setScreen(int w, int h) {
    if (w <= 0 || h <= 0) return;
    screenW_ = w;
    screenH_ = h;
}

void InputTracker::press(std::string objectName) {
    presses_.push_back(std::move(objectName));
}

InputSnapshot InputTracker::next() {
    InputSnapshot s;
    for (int i = 0; i < kKeyCount; ++i) {
        s.down[i] = down_[i] && !forgotten_[i];
        s.held[i] = held_[i] && !forgotten_[i];
    }
    s.screenWidth = screenW_;
    s.screenHeight = screenH_;
    s.presses = std::move(presses_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    presses_.clear();
    s.touches.reserve(touches_.size());
    for (const auto& t : touches_)
        if (!t.forgotten) s.touches.push_back(t.touch);

    down_ = {};
    std::vector<TrackedTouch> kept;
    kept.reserve(touches_.size());
    for (auto& t : touches_) {
        // A tap that begins and ends within frame 1 shows as began in snapshot 1, as ended at
        // endX, endY in snapshot 2, and is absent from snapshot 3.
        if (t.pendingEnd) {
            t.touch.phase = *t.pendingEnd;
            t.touch.x = t.endX;
            t.touch.y = t.endY;
            t.pendingEnd.reset();
        } else if (isEnd(t.touch.phase)) {
            continue;  // reported once, now gone
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
        t.reported = true;
        kept.push_back(t);
    }
    touches_ = std::move(kept);
    return s;
}

}  // namespace vk
