/*
 * Keeps a run's frames back while it is paused or counting in, and draws the controls for it. The
 * state is `paused_` and `countIn_`; holding() is true for either. Each call of admit takes the
 * controls' touches out of the input, moves that state on, refreshes the pictures through show()
 * and tells the sound hook about a change. The caller must skip the game's frame when admit
 * returns false.
 */
#include "app/pause_and_mute.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {

constexpr float kControlSize = 3.0f;  // units: 48 art pixels, a thumb on a phone
// Slightly smaller than the square hits() tests, so a tap just off the picture still counts.
constexpr float kPictureSize = 2.875f;
constexpr vk::Vec3 kPausePlace{18.3f, 9.55f, 0.0f};
constexpr vk::Vec3 kMutePlace{15.0f, 9.55f, 0.0f};
constexpr std::int32_t kOrder = 900;  // above every scene's own pictures

vk::Object& control(vk::Game& game, const char* name, vk::Vec3 at, const char* picture) {
    vk::Object& o = game.createObject(name, at);
    o.persistent = true;
    o.image = std::make_unique<vk::Image>();
    o.image->picture = picture;
    o.image->size = {kPictureSize, kPictureSize};
    o.image->color = {1.0f, 1.0f, 1.0f, 1.0f};
    o.image->order = kOrder;
    // Hidden until show() finds a reason to display it.
    o.setActive(false);
    return o;
}

}  // namespace

PauseAndMute::PauseAndMute(vk::Game& game, Hooks hooks) : game_(game), hooks_(std::move(hooks)) {
    // Objects are kept by id and looked up at each use, so one that is gone gives null and is
    // skipped.
    pause_ = control(game, "pause control", kPausePlace, "pauseButton").id();
    mute_ = control(game, "sound control", kMutePlace, "muteOn").id();

    vk::Object& veil = game.createObject("pause veil", {0.0f, 0.0f, 0.0f});
    veil.persistent = true;
    veil.image = std::make_unique<vk::Image>();
    veil.image->size = {vk::Camera::kWidth, vk::Camera::kHeight};
    veil.image->color = {0.03f, 0.01f, 0.04f, 0.6f};
    // The veil is at 898, the words at 899 and the controls at 900, so the words lie over the
    // veil.
    veil.image->order = kOrder - 2;
    veil.setActive(false);
    veil_ = veil.id();

    vk::Object& words = game.createObject("pause words", {0.0f, 0.5f, 0.0f});
    words.persistent = true;
    words.text = std::make_unique<vk::Text>(words.componentOwner());
    words.text->size = 1.75f;
    words.text->color = {1.0f, 0.88f, 0.55f, 1.0f};
    words.text->order = kOrder - 1;
    words.setActive(false);
    words_ = words.id();
}

// A missing object or controller counts as no run.
bool PauseAndMute::runGoing() const {
    if (game_.sceneName() != "juego") return false;
    const vk::Object* v = game_.find("varkun");
    const VarkunController* c = v ? v->behaviour<VarkunController>() : nullptr;
    return c && c->localStart && !c->isDie && !c->grabbed;
}

bool PauseAndMute::hits(const vk::Object* control, const vk::Touch& touch,
                        const vk::InputSnapshot& input) const {
    // A hidden control cannot be hit, so what show() last displayed decides which taps work.
    if (!control || !control->active()) return false;
    const vk::Vec2 w = vk::Camera::screenToWorld(touch.x, touch.y, input.screenWidth, input.screenHeight);
    const vk::Vec3 p = control->position();
    // Half of 3 units each way: pause covers x from 16.8 to 19.8 and mute from 13.5 to 16.5, so
    // they never overlap.
    return std::abs(w.x - p.x) <= kControlSize / 2 && std::abs(w.y - p.y) <= kControlSize / 2;
}

bool PauseAndMute::admit(vk::InputSnapshot& input) {
    vk::Object* pause = game_.get(pause_);
    vk::Object* mute = game_.get(mute_);
    std::vector<vk::Touch> kept;
    for (const vk::Touch& t : input.touches) {
        if (t.phase == vk::TouchPhase::Began) {
            // While holding, a new touch anywhere is taken; during the count-in it changes
            // nothing.
            if (holding()) {
                ours_.insert(t.id);
                // A tap while paused starts the count-in.
                if (paused_) {
                    paused_ = false;
                    countIn_ = kCount * kCountFrames;
                }
            } else if (hits(pause, t, input)) {
                ours_.insert(t.id);
                paused_ = true;
            } else if (hits(mute, t, input)) {
                ours_.insert(t.id);
                if (hooks_.setMuted && hooks_.muted) hooks_.setMuted(!hooks_.muted());
            }
        }
        // A touch stays taken until it ends, wherever it moves. Its id is then dropped, so a later
        // touch with the same id starts afresh.
        if (ours_.count(t.id)) {
            if (t.phase == vk::TouchPhase::Ended || t.phase == vk::TouchPhase::Canceled) ours_.erase(t.id);
            continue;
        }
        kept.push_back(t);
    }
    input.touches = std::move(kept);
    // A run that ended or left the scene has nothing to hold.
    if (holding() && !runGoing()) {
        paused_ = false;
        countIn_ = 0;
    }
    // The tap's own frame counts: 90 becomes 89 at once, and the game runs in the call that
    // reaches 0.
    if (countIn_ > 0) --countIn_;
    show();
    // The hook is called on a change, not every frame.
    if (holding() != soundHeld_) {
        soundHeld_ = holding();
        if (hooks_.setSoundPaused) hooks_.setSoundPaused(soundHeld_);
    }
    if (holding()) {
        // Keys pressed while holding are not kept for later.
        input.down = {};
        return false;
    }
    return true;
}

void PauseAndMute::focusRegained() {
    if (!runGoing()) return;
    paused_ = false;
    countIn_ = kCount * kCountFrames;
    // The window brought the sound back with its focus; it waits for the count-in.
    soundHeld_ = true;
    if (hooks_.setSoundPaused) hooks_.setSoundPaused(true);
    show();
}

void PauseAndMute::show() {
    const bool going = runGoing();
    if (vk::Object* o = game_.get(pause_)) o->setActive(going && !holding());
    if (vk::Object* o = game_.get(mute_)) {
        o->setActive(game_.sceneName() == "juego" && !holding());
        // The picture shows the present state, not what a tap would do.
        if (o->image && hooks_.muted) o->image->picture = hooks_.muted() ? "muteOff" : "muteOn";
    }
    if (vk::Object* o = game_.get(veil_)) o->setActive(holding());
    if (vk::Object* o = game_.get(words_)) {
        o->setActive(holding());
        // Dividing by 30 and adding 1 shows 3 for 89 to 60 frames left, 2 for 59 to 30 and 1 for
        // 29 to 1.
        if (paused_)
            o->text->setText("Pausa\nTocá para seguir");
        else if (countIn_ > 0)
            o->text->setText(std::to_string(countIn_ / kCountFrames + 1));
    }
}

}  // namespace varkun
