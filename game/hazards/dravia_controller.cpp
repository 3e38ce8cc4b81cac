#include "game/hazards/dravia_controller.hpp"

#include "engine/base/random.hpp"
#include "engine/physics/body.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

namespace {
constexpr float kSinkForce = 500.0f;  // on top of gravity, scaled by the frame
constexpr std::int32_t kCycleFrames = 23;
constexpr float kHighThrowAbove = -1.0f;  // the cycle throws only above this height
constexpr float kLastThrowAt = -9.0f;     // the low throw, once, at or below this height
constexpr float kLowThrowAt = -7.0f;      // a throw this low is the last one
}  // namespace

void draviacontroller::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("fanPrefab", fanPrefab);
    v("fan1", fan1);
    v("fan2", fan2);
    v("fan3", fan3);
    v("fan4", fan4);
    v("fan5", fan5);
    v("fan6", fan6);
    v("fan7", fan7);
    v("randomxd", randomxd);
    v("cont", cont);
    v("lastt", lastt);
}

void draviacontroller::start() {
    varkun = run::findVarkun(*this);
}

void draviacontroller::update() {
    leaveBeyondLimits();
    if (auto* b = body()) b->addForce({0.0f, -kSinkForce * deltaTime()});
    setRotation(0.0f);

    bool threw = false;
    if (++cont == kCycleFrames) {
        cont = 0;
        randomxd = random().range(1, 8);
        if (y() > kHighThrowAbove) {
            throwFan();
            threw = true;
        }
    }
    if (!threw && y() <= kLastThrowAt && !lastt) throwFan();
}

void draviacontroller::throwFan() {
    if (y() <= kLowThrowAt) lastt = true;
    instantiate(fanPrefab, {x(), y(), 0.0f}, 0.0f);
    const vk::ClipRef* calls[7] = {&fan1, &fan2, &fan3, &fan4, &fan5, &fan6, &fan7};
    if (randomxd < 1 || randomxd > 7) return;
    playClip(*calls[randomxd - 1]);
}

// Her touch kills even a held character.
void draviacontroller::onTriggerEnter(const vk::Contact& c) {
    if (spentOnCharacter(c)) run::killOnTouch(*this, c);
}

}  // namespace varkun
