#include "game/hazards/pookaroo_controller.hpp"

#include "engine/sound/sound_source.hpp"

namespace varkun {

namespace {
constexpr float kStep = 0.3f;      // units a frame, in and out
constexpr float kArrival = 18.0f;  // just inside the right edge of the view
constexpr float kGone = 50.0f;
constexpr std::int32_t kHold = 50;  // frames it stands there after arriving
}  // namespace

void pookarooController::fields(vk::FieldVisitor& v) {
    v("clipPookaroo", clipPookaroo);
    v("goBack", goBack);
    v("intstay", intstay);
    v("played", played);
}

void pookarooController::update() {
    if (!goBack) {
        setPosition(x() - kStep, y());
    } else if (intstay > kHold) {
        setPosition(x() + kStep, y());
    }
    // Still true on every frame of the hold and the way out: the call must not repeat.
    if (x() < kArrival) {
        goBack = true;
        if (!played) {
            playClip(clipPookaroo);
            played = true;
        }
    }
    if (x() > kGone) destroy();
    if (goBack) ++intstay;
}

}  // namespace varkun
