#pragma once
// The player character: pinned near the left edge, jumps, slides, drops back, dies.
#include <cstdint>

#include "engine/base/random.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

enum class VarkunState : std::int32_t { running = 0, sliding = 1, jumping1 = 2, jumping2 = 3, goBacking = 4 };

class VarkunController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "VarkunController";
    // Called by name by messages, delayed calls, buttons and animation events.
    static vk::MethodTable methods();

    vk::ObjectRef endrazeBanner;
    vk::TemplateRef bodyPart;
    vk::ClipRef endraze;
    vk::ClipRef irvethendraze;
    vk::TemplateRef blood;
    vk::TemplateRef gota;
    vk::ClipRef die1, die2, die3, die4, die5;
    vk::TemplateRef pookaroo;
    vk::TextRef barDistance;
    std::int32_t randomxd = 0;
    std::int32_t goBackInt = 0;
    bool goBack = false;
    bool goBackCut = false;
    vk::ClipRef hit1, hit2, hit3, hit4, hit5, hit6, hit7, hit8, hit9;
    vk::ClipRef jump1, jump2, jump3, jump4;
    vk::ClipRef slideSound;
    std::int32_t intJump = 2;
    vk::ObjectRef GlobalInfo;
    VarkunState varkunState = VarkunState::running;
    std::int32_t skin = 0;
    bool localRight = false;
    bool localLeft = false;
    bool localStart = false;
    bool grabbed = false;
    bool isDie = false;
    std::int32_t grabbedCont = 0;
    bool dieImpulse = false;
    std::int32_t intMates = 0;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onCollisionEnter(const vk::Contact& c) override;

    // Messages from hazards.
    void FlipX();
    void AnotherJump();
    void MoreMates();
    void DieAlarm();
    void GrabbedAlarm();
    void PlayHitSounds();
    void Deathsound();

    void PlayJumpSounds();
    void ENDRAZE();
    // The commit of a run's results; called by the die animation's event.
    void GrabarMates();

    void IdleAnim();
    void RunAnim();
    void SlideAnim();
    void Jump1Anim();
    void Jump2Anim();
    void DieAnim();
    void GrabbedAnim();

private:
    // The jump sound is drawn from a stream of its own, seeded once at start: when the player
    // jumps never changes what the world draws next.
    vk::Random ownRandom_;

    void scanTouches();
    bool downInput() const;
    bool upInput() const;
    void dyingStep();
    void grabbedStep();
    void playState(const char* const (&bySkin)[4]);
};

// Parses a whole decimal integer (optional sign, leading zeros allowed); false when the text is
// anything else or does not fit in 32 bits.
bool parseDecimal(const std::string& text, std::int32_t& out);

}  // namespace varkun
