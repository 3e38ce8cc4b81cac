/*
 * Runs the player character: update() turns keys and touches into jumps, slides and drops, while
 * messages bring grabs and death. Each update pins x, reads touches, advances the drop-back count
 * and then takes one path: dying, grabbed or normal play. intJump holds the jumps left and
 * varkunState the current move; onCollisionEnter() resets both on landing. Death begins in
 * DieAlarm(), goes on in dyingStep(), and GrabarMates() stores the results.
 */
#include "game/run/varkun_controller.hpp"

#include <charconv>

#include "engine/base/contact.hpp"
#include "engine/base/random.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/body.hpp"
#include "engine/sound/sound_source.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/menus/progress_keys.hpp"
#include "game/run/global_info_controller.hpp"

namespace varkun {

namespace {

constexpr float kPinX = -12.0f;
constexpr float kJumpSpeed = 18.0f;
constexpr float kPushForce = 2000.0f;
// update() compares gravityScale with this by ==, so a fast fall has to be set from this same
// constant.
constexpr float kFastFallGravity = 15.0f;
constexpr float kRunGravity = 3.0f;
constexpr float kDropBackMinY = -6.0f;
constexpr std::int32_t kDropBackFrames = 25;
constexpr std::int32_t kFastFallCutFrame = 13;
constexpr std::int32_t kGrabDeathFrame = 136;

struct GrabStep {
    std::int32_t frame;
    float x;
};
// Where the grabbing fighter's blows knock the character, by grabbed frame.
constexpr GrabStep kGrabTable[] = {{1, -11.5f},   {44, -11.75f}, {50, -11.5f},   {69, -11.75f}, {74, -11.5f},
                                   {94, -11.75f}, {100, -11.5f}, {119, -11.75f}, {125, -11.5f}};

// Indexed by skin, 0 to 3. The seven tables must keep one skin order, since the same index picks
// from them all.
constexpr const char* kIdle[4] = {"VarkunIdle1", "OzzrekIdle", "TulvaneIdle", "BriselIdle"};
constexpr const char* kRun[4] = {"VarkunRun", "OzzrekRun", "TulvaneRun", "BriselRun"};
constexpr const char* kSlide[4] = {"VarkunSlide", "OzzrekSlide", "TulvaneSlide", "BriselSlide"};
constexpr const char* kJump1[4] = {"VarkunJump1", "OzzrekJump1", "TulvaneJump1", "BriselJump1"};
constexpr const char* kJump2[4] = {"VarkunJump2", "OzzrekJump2", "TulvaneJump2", "BriselJump2"};
constexpr const char* kDie[4] = {"VarkunDie", "OzzrekDie", "TulvaneDie", "BriselDie"};
constexpr const char* kGrabbed[4] = {"VarkunGrabbed", "OzzrekGrabbed", "TulvaneGrabbed", "BriselGrabbed"};

}  // namespace

// The result is written only on success. "+007" gives 7; "-" and an empty text fail, and so does
// "2147483648", one past the range.
bool parseDecimal(const std::string& text, std::int32_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const char* digits = first;
    if (digits != last && (*digits == '+' || *digits == '-')) ++digits;
    if (digits == last) return false;
    // Runs before the '+' is skipped: otherwise "+-5" would reach from_chars as "-5" and be
    // accepted.
    for (const char* c = digits; c != last; ++c)
        if (*c < '0' || *c > '9') return false;
    // from_chars takes no '+'; it reports values beyond 32 bits as out of range.
    if (*first == '+') ++first;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || end != last) return false;
    out = value;
    return true;
}

void VarkunController::fields(vk::FieldVisitor& v) {
    v("endrazeBanner", endrazeBanner);
    v("bodyPart", bodyPart);
    v("endraze", endraze);
    v("irvethendraze", irvethendraze);
    v("blood", blood);
    v("gota", gota);
    v("die1", die1);
    v("die2", die2);
    v("die3", die3);
    v("die4", die4);
    v("die5", die5);
    v("pookaroo", pookaroo);
    v("barDistance", barDistance);
    v("randomxd", randomxd);
    v("goBackInt", goBackInt);
    v("goBack", goBack);
    v("goBackCut", goBackCut);
    v("hit1", hit1);
    v("hit2", hit2);
    v("hit3", hit3);
    v("hit4", hit4);
    v("hit5", hit5);
    v("hit6", hit6);
    v("hit7", hit7);
    v("hit8", hit8);
    v("hit9", hit9);
    v("jump1", jump1);
    v("jump2", jump2);
    v("jump3", jump3);
    v("jump4", jump4);
    v("slideSound", slideSound);
    v("intJump", intJump);
    v("GlobalInfo", GlobalInfo);
    v("varkunState", varkunState);
    v("skin", skin);
    v("localRight", localRight);
    v("localLeft", localLeft);
    v("localStart", localStart);
    v("grabbed", grabbed);
    v("isDie", isDie);
    v("grabbedCont", grabbedCont);
    v("dieImpulse", dieImpulse);
    v("intMates", intMates);
}

void VarkunController::start() {
    ownRandom_.reseed(random().next());
    GlobalInfo = find("GlobalInfo");
    if (auto* info = behaviourOf<GlobalInfoController>(GlobalInfo)) skin = info->skinSelected;
    // A stored skin no select screen offers would play no states, so its death (committed by the
    // die state) would never be saved: it runs as the first skin.
    if (skin < 0 || skin > 4) skin = 0;
    // Skin 4 has no states of its own: skin 1 in black.
    if (skin == 4) {
        if (auto* s = sprite()) s->setTint(vk::Color{0.0f, 0.0f, 0.0f, 1.0f});
        // Remapped so that the index fits the state tables: a stored 4 plays "OzzrekIdle", tinted
        // black.
        skin = 1;
    }
    IdleAnim();
}

void VarkunController::update() {
    // A dying or grabbed character isn't pinned: dyingStep() throws it left and grabbedStep()
    // places it by table.
    if (!isDie && !grabbed) setPosition(kPinX, y(), 0.0f);

    scanTouches();
    if (input().keyDown(vk::Key::Up) || input().keyDown(vk::Key::Down)) localStart = true;
    // The world also starts on "up" held, which a press carried into the scene gives without a
    // press here: a character it has already killed or grabbed still plays its death (whose state
    // commits the run) and its grab to the end.
    if (!localStart && !isDie && !grabbed) return;

    vk::Body* b = body();

    if (goBackCut) ++goBackInt;
    // Counting starts on the update after the drop. At 25 goBack ends; at 26 the count and
    // goBackCut reset too.
    if (goBackInt >= kDropBackFrames) {
        goBack = false;
        if (goBackInt > kDropBackFrames) {
            goBackInt = 0;
            goBackCut = false;
        }
    }
    // With fast-fall gravity on, the drop back ends at count 13 and doesn't wait for 25.
    if (b && b->gravityScale == kFastFallGravity && goBackInt >= kFastFallCutFrame) {
        goBackInt = 0;
        goBack = false;
        goBackCut = false;
    }

    // Tested before grabbed, which stays true after a grab has killed: from then on dyingStep()
    // runs and the grab count stops.
    if (isDie) {
        dyingStep();
        return;
    }
    if (grabbed) {
        grabbedStep();
        return;
    }

    if (b) {
        if (input().keyHeld(vk::Key::Left)) b->addForce({-kPushForce * deltaTime(), 0.0f});
        if (input().keyHeld(vk::Key::Right)) b->addForce({kPushForce * deltaTime(), 0.0f});
    }

    const bool down = downInput();
    // Comes before the running test: the other way round, one press above y -6 would start a slide
    // and turn it into a drop back at once. Setting intJump to 1 leaves one jump for the fall.
    if (down && varkunState == VarkunState::sliding && y() > kDropBackMinY) {
        varkunState = VarkunState::goBacking;
        goBack = true;
        goBackCut = true;
        intJump = 1;
        SlideAnim();
    }
    if (down && varkunState == VarkunState::running) {
        varkunState = VarkunState::sliding;
        SlideAnim();
        playClip(slideSound);
    }
    // A goBack set just above keeps the same press from also starting a fast fall.
    // onCollisionEnter() puts the gravity back on landing.
    if (down && intJump <= 1 && !goBack && b) b->gravityScale = kFastFallGravity;

    if (!upInput()) return;
    // After a landing intJump is 2: the first press leaves 1, the second takes the jumping2 branch
    // below and leaves 0, and a third does nothing until a landing or AnotherJump() gives a jump
    // back.
    if (intJump == 2) {
        intJump = 1;
        if (b) b->setVelocity({b->velocity().x, kJumpSpeed});
        Jump2Anim();
        varkunState = VarkunState::jumping2;
        PlayJumpSounds();
        return;
    }
    if (varkunState == VarkunState::jumping2)
        intJump -= 1;
    else if (intJump == 1)
        intJump = 0;
    else
        return;
    // Sets the vertical speed outright, so the second jump leaves at 18 even from a fall.
    if (b) b->setVelocity({b->velocity().x, kJumpSpeed});
    Jump1Anim();
    varkunState = VarkunState::jumping1;
    PlayJumpSounds();
}

void VarkunController::scanTouches() {
    // With a width of 1280 the start zone lies above 426 (1280 / 3 cut to a whole number) and
    // below about 914.3. The two control halves meet at 640, and a press exactly there counts for
    // neither.
    const int w = input().screenWidth;
    const double startRight = w / 1.4;
    const double startLeft = static_cast<double>(w / 3);
    const double middle = static_cast<double>(w / 2);
    for (const vk::Touch& t : input().touches) {
        const double tx = t.x;
        const bool began = t.phase == vk::TouchPhase::Began;
        if (!localStart) localStart = tx < startRight && tx > startLeft && began;
        localRight = tx > middle && began;
        localLeft = tx < middle && began;
    }
}

bool VarkunController::downInput() const {
    return input().keyDown(vk::Key::Down) || localLeft;
}
bool VarkunController::upInput() const {
    return input().keyDown(vk::Key::Up) || localRight;
}

// Landing by falling needs intJump at 1 or less, so at the outset, with 2, touching the ground
// keeps the idle animation. Down pressed in a started run forces the landing whatever the speed. A
// dead character still gets its jumps and gravity reset, but keeps the death animation.
void VarkunController::onCollisionEnter(const vk::Contact& c) {
    if (c.otherTag != "Ground") return;
    vk::Body* b = body();
    const float vy = b ? b->velocity().y : 0.0f;
    const bool forced = downInput() && localStart;
    const bool falling =
        intJump <= 1 && (c.otherPosition.y < y() || varkunState == VarkunState::jumping1) && vy <= 0.0f;
    if (!forced && !falling) return;
    if (b) b->gravityScale = kRunGravity;
    intJump = 2;
    if (!isDie) RunAnim();
    varkunState = VarkunState::running;
}

void VarkunController::dyingStep() {
    DieAnim();
    // This step runs every update, so dieImpulse limits the throw to the first. It replaces the
    // upward speed of 17 that DieAlarm() gave.
    if (!dieImpulse) {
        if (auto* b = body()) b->setVelocity({-4.0f, 13.0f});
        dieImpulse = true;
    }
}

void VarkunController::grabbedStep() {
    GrabbedAnim();
    // Counted before the lookup, so the table's first row applies on the first grabbed update: x
    // is -11.5, then -11.75 at 44.
    const std::int32_t n = ++grabbedCont;
    for (const GrabStep& step : kGrabTable)
        if (step.frame == n) setPosition(step.x, y(), 0.0f);
    if (n >= kGrabDeathFrame) {
        if (auto* b = body()) b->gravityScale = 2.0f;
        DieAlarm();
    }
}

void VarkunController::FlipX() {
    if (auto* s = sprite()) s->flipX = true;
    if (auto* b = body()) b->addForce({550.0f, 0.0f});
}

void VarkunController::AnotherJump() {
    ++intJump;
}

void VarkunController::MoreMates() {
    ++intMates;
}

void VarkunController::PlayJumpSounds() {
    // clips has four entries, so the bound 5 has to be excluded: draws of 1 to 4 pick index 0 to
    // 3. The hit and death sounds rely on the same rule.
    randomxd = ownRandom_.range(1, 5);
    const vk::ClipRef* clips[4] = {&jump1, &jump2, &jump3, &jump4};
    playClip(*clips[randomxd - 1]);
}

void VarkunController::DieAlarm() {
    // A second hit after death changes nothing: no further effects, sounds or random draws.
    if (isDie) return;
    // The cameo and the finishing move are drawn independently.
    if (random().range(1, 7) == 6) instantiate(pookaroo, {22.2f, -11.4f, 0.0f}, 0.0f);
    if (random().range(1, 7) == 1) {
        const vk::Vec3 p{x(), y() + 2.0f, 0.0f};
        for (int i = 0; i < 40; ++i) {
            instantiate(gota, p, 0.0f);
            instantiate(bodyPart, p, 0.0f);
        }
        if (auto* s = sound()) s->playOneShot(endraze);
        // Hidden, not destroyed: update() still has to run dyingStep(), and ENDRAZE() is still to
        // be called on this object.
        if (auto* s = sprite()) s->setVisible(false);
        // The name has to match its entry in methods().
        invoke("ENDRAZE", 3.0);
    }
    if (auto* b = body()) b->setVelocity({b->velocity().x, 17.0f});
    PlayHitSounds();
    isDie = true;
}

void VarkunController::ENDRAZE() {
    if (auto* s = sound()) s->playOneShot(irvethendraze);
    if (vk::Object* banner = get(endrazeBanner); banner && banner->sprite) banner->sprite->setVisible(true);
}

void VarkunController::PlayHitSounds() {
    const vk::Vec3 p{x(), y() + 2.0f, 0.0f};
    instantiate(blood, p, 0.0f);
    for (int i = 0; i < 6; ++i) instantiate(gota, p, 0.0f);
    randomxd = random().range(1, 10);
    const vk::ClipRef* clips[9] = {&hit1, &hit2, &hit3, &hit4, &hit5, &hit6, &hit7, &hit8, &hit9};
    if (auto* s = sound()) s->playOneShot(*clips[randomxd - 1]);
}

void VarkunController::Deathsound() {
    randomxd = random().range(1, 6);
    const vk::ClipRef* clips[5] = {&die1, &die2, &die3, &die4, &die5};
    if (auto* s = sound()) s->playOneShot(*clips[randomxd - 1]);
}

void VarkunController::GrabbedAlarm() {
    grabbed = true;
    if (auto* b = body()) b->setVelocity({0.0f, 0.0f});
}

// Adds to the stored totals on every call, so it must be called once per run. The record changes
// only when the distance text parses and is strictly greater: 1234 over 1000 stores 1234, while
// "12m" stores nothing.
void VarkunController::GrabarMates() {
    vk::Store& s = store();
    // Totals stop at the top of their range rather than wrap to a negative count.
    progress::addSaturating(s, progress::kCoinSaved, intMates);
    progress::addSaturating(s, progress::kMuertesTotales, 1);
    progress::addSaturating(s, progress::kMatesDegustados, intMates);
    const vk::Text* t = text(barDistance);
    std::int32_t distance = 0;
    if (t && parseDecimal(t->text(), distance) && s.get(progress::kRecord) < distance)
        s.set(progress::kRecord, distance);
}

// An index outside 0 to 3 plays nothing, which keeps reads inside the four-entry tables.
void VarkunController::playState(const char* const (&bySkin)[4]) {
    if (skin < 0 || skin > 3) return;
    if (auto* a = animator()) a->play(bySkin[skin]);
}

void VarkunController::IdleAnim() {
    playState(kIdle);
}
void VarkunController::RunAnim() {
    playState(kRun);
}
void VarkunController::SlideAnim() {
    playState(kSlide);
}
void VarkunController::Jump1Anim() {
    playState(kJump1);
}
void VarkunController::Jump2Anim() {
    playState(kJump2);
}
void VarkunController::DieAnim() {
    playState(kDie);
}
void VarkunController::GrabbedAnim() {
    playState(kGrabbed);
}

// Callers use these keys as plain text, such as "DieAlarm" in run::killOnTouch(), so renaming one
// here breaks a call that still compiles.
vk::MethodTable VarkunController::methods() {
    using V = VarkunController;
    return {
        {"FlipX", vk::method<&V::FlipX>()},
        {"AnotherJump", vk::method<&V::AnotherJump>()},
        {"MoreMates", vk::method<&V::MoreMates>()},
        {"DieAlarm", vk::method<&V::DieAlarm>()},
        {"GrabbedAlarm", vk::method<&V::GrabbedAlarm>()},
        {"PlayHitSounds", vk::method<&V::PlayHitSounds>()},
        {"Deathsound", vk::method<&V::Deathsound>()},
        {"PlayJumpSounds", vk::method<&V::PlayJumpSounds>()},
        {"ENDRAZE", vk::method<&V::ENDRAZE>()},
        {"GrabarMates", vk::method<&V::GrabarMates>()},
        {"IdleAnim", vk::method<&V::IdleAnim>()},
        {"RunAnim", vk::method<&V::RunAnim>()},
        {"SlideAnim", vk::method<&V::SlideAnim>()},
        {"Jump1Anim", vk::method<&V::Jump1Anim>()},
        {"Jump2Anim", vk::method<&V::Jump2Anim>()},
        {"DieAnim", vk::method<&V::DieAnim>()},
        {"GrabbedAnim", vk::method<&V::GrabbedAnim>()},
    };
}

}  // namespace varkun
