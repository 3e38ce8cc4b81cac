#pragma once
// What the things the director places share: how they leave the run, how they scroll with the
// world and how their touch of the character works. Methods only, no fields, so each behaviour
// keeps its own fields in its own order. A made-up drifting fighter:
//
//   class driftController : public Hazard {
//   public:
//       static constexpr std::string_view kName = "driftController";
//       vk::ObjectRef varkun;
//       void fields(vk::FieldVisitor& v) override { v("varkun", varkun); }
//       void start() override { varkun = run::findVarkun(*this); }
//       void update() override { walkWithWorld(varkun); }
//       void onTriggerEnter(const vk::Contact& c) override {
//           if (spentOnCharacter(c)) killUnlessHeld(c, varkun);
//       }
//   };
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/behaviour.hpp"

namespace varkun {

class Hazard : public vk::Behaviour {
protected:
    // Its box goes off for good: it touches nothing again.
    void spend() const;
    // Spent on its first touch of the character; false, and nothing done, for any other contact.
    bool spentOnCharacter(const vk::Contact& c) const;
    // The character dies of this touch unless the grabbing fighter holds it.
    void killUnlessHeld(const vk::Contact& c, vk::ObjectRef varkun) const;
    // Sends `method` to the character unless the grabbing fighter holds it.
    void tellUnlessHeld(vk::ObjectRef varkun, std::string_view method) const;

    // Draws one of `clips` and plays it; the number drawn, 1 for the first (the fighters' calls).
    std::int32_t playOneOf(std::initializer_list<const vk::ClipRef*> clips) const;

    // Gone at the end of the frame once past the left edge (the scrolling pieces' limit).
    void leavePastLeftEdge() const;
    // Gone at the end of the frame once beyond the run's removal limits (the fighters').
    void leaveBeyondLimits() const;
    // One scroll step left with the world; none while it stands still.
    void scrollWithWorld(vk::ObjectRef varkun) const;
    // A scrolling piece's frame (platform, bouncer, collectible): removal first, so one far off
    // screen goes even while the world stands still, then the scroll.
    void scrollAsPiece(vk::ObjectRef varkun) const;
    // A walking fighter's opening: the same with the fighters' limits.
    void walkWithWorld(vk::ObjectRef varkun) const;
};

}  // namespace varkun
