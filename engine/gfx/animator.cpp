#include "engine/gfx/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/field_visitor.hpp"
#include "engine/base/trace.hpp"
#include "engine/gfx/anim_set.hpp"
#include "engine/gfx/sprite.hpp"

namespace vk {

namespace {

// Frames per second in thousandths, so frame indices come from integer maths only.
std::int64_t milliFps(float fps) {
    return std::max<std::int64_t>(0, std::llround(static_cast<double>(fps) * 1000.0));
}

}  // namespace

void Animator::play(const std::string& stateName) {
    if (stateName == current_) return;
    if (animSet_ == nullptr || animSet_->find(stateName) == nullptr) {
        owner_.context->warnOnce("animator of \"" + *owner_.name + "\" has no state \"" + stateName +
                                 "\" in set \"" + set + "\"");
        return;
    }
    begin(stateName);
}

void Animator::begin(const std::string& stateName) {
    const AnimState* s = animSet_->find(stateName);
    current_ = stateName;
    ++generation_;
    framesInState_ = 0;
    frameIndex_ = 0;
    shown_ = -1;
    owner_.context->trace().anim(*owner_.name, current_);
    if (*sprite_ && !s->frames.empty()) (*sprite_)->showFrame(s->frames.front());
    shapeBody(*s);
}

void Animator::shapeBody(const AnimState& s) {
    Collider* box = nullptr;
    for (Collider& c : *colliders_) {
        if (c.shape != ColliderShape::Box) continue;
        box = &c;
        break;
    }
    if (box == nullptr) return;
    if (s.collider) {
        if (!ownBox_) ownBox_ = *box;
        box->size = s.collider->size;
        box->offset = s.collider->offset;
        box->friction = s.collider->friction.value_or(ownBox_->friction);
    } else if (ownBox_) {
        box->size = ownBox_->size;
        box->offset = ownBox_->offset;
        box->friction = ownBox_->friction;
    }
}

void Animator::advance() {
    if (animSet_ == nullptr || current_.empty()) return;
    const AnimState* s = animSet_->find(current_);
    if (s == nullptr || s->frames.empty()) return;
    const auto count = static_cast<std::int64_t>(s->frames.size());
    // Frames shown so far in this state, counted through every loop.
    const std::int64_t reached = framesInState_ * milliFps(s->fps) / 60000;
    ++framesInState_;

    if (!s->loop && reached >= count) {
        // The last frame has had its time.
        if (!s->next.empty() && animSet_->find(s->next) != nullptr) {
            begin(s->next);
            advance();  // the next state's first frame counts from now
        }
        return;
    }

    const std::int64_t target = s->loop ? reached : std::min(reached, count - 1);
    if (target <= shown_) return;
    frameIndex_ = static_cast<int>(target % count);
    if (*sprite_) (*sprite_)->showFrame(s->frames[static_cast<std::size_t>(frameIndex_)]);

    // Normally one step; a state faster than the frame rate still calls every event it passes.
    const std::uint64_t generation = generation_;
    while (shown_ < target) {
        ++shown_;
        const auto index = static_cast<int>(shown_ % count);
        for (const AnimEvent& e : s->events) {
            if (e.frame != index) continue;
            owner_.context->callAll(owner_.id, e.method);
            if (generation != generation_) return;  // the event started another state
        }
    }
}

void Animator::fields(FieldVisitor& v) {
    v("set", set);
    v("state", state);
}

}  // namespace vk
