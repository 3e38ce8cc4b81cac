#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/collider.hpp"
#include "engine/base/component_context.hpp"

namespace vk {

class FieldVisitor;
class Sprite;
struct AnimSet;
struct AnimState;

// Plays named states of an animation set on its object's sprite.
class Animator {
public:
    // Shows its frames on the owner's sprite (when it has one) and reshapes the owner's first box
    // collider by state: both are the owner's own slots, so a sprite added later is used too.
    Animator(const ComponentOwner& owner, std::unique_ptr<Sprite>& sprite, std::vector<Collider>& colliders)
        : owner_(owner), sprite_(&sprite), colliders_(&colliders) {}

    std::string set;    // the animation set's name (assets/anims/<set>.json)
    std::string state;  // loading: the state to start in (may be empty)

    // Starts a state by name; asking for the state already playing leaves it running.
    // Traces "anim" when a new state starts. An unknown state is ignored, and said once in the log.
    void play(const std::string& stateName);
    const std::string& current() const { return current_; }
    int frameIndex() const { return frameIndex_; }

    // One simulation frame: moves the state on, sets the sprite's picture, calls the methods of
    // events whose frame is reached, and moves to the next state when a non-looping one ends.
    void advance();

    void bind(const AnimSet* animSet) { animSet_ = animSet; }
    void fields(FieldVisitor& v);

private:
    void begin(const std::string& stateName);  // starts a state even if it is the current one
    void shapeBody(const AnimState& state);    // the state's box collider, or the object's own

    ComponentOwner owner_;
    std::unique_ptr<Sprite>* sprite_;
    std::vector<Collider>* colliders_;
    const AnimSet* animSet_ = nullptr;
    std::string current_;
    std::int64_t framesInState_ = 0;
    int frameIndex_ = -1;
    std::int64_t shown_ = -1;  // frames of this state whose events have fired, through loops
    std::uint64_t generation_ =
        0;  // bumped by every start, so an event that switches state stops the old one
    std::optional<Collider> ownBox_;  // the first box as the scene made it, kept once a state reshapes it
};

}  // namespace vk
