/*
 * Turns named presses and finished touches into method calls on the objects a button is bound to.
 * Named presses go first, then the touches in input order. Where a touch began is kept across
 * frames by its id, because its end usually comes in a later snapshot.
 */
#include "engine/core/button_input.hpp"

#include <vector>

#include "engine/core/method_calls.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_world.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/input/input.hpp"

namespace vk {

void ButtonInput::press(Object& o, const ObjectWorld& world, MethodCalls& calls) {
    if (!o.button || !o.button->interactable || !o.active()) return;
    for (const auto& bind : o.button->onPress) {
        // Looked up by name at each press, so a binding whose target does not exist at that moment
        // is passed over.
        Object* target = world.find(bind.object);
        if (target) calls.callAll(*target, bind.method, bind.arg);
    }
}

void ButtonInput::dispatch(const InputSnapshot& input, const ObjectWorld& world, MethodCalls& calls) {
    for (const auto& name : input.presses)
        if (Object* o = world.find(name)) press(*o, world, calls);

    for (const Touch& t : input.touches) {
        Vec2 point = Camera::screenToWorld(t.x, t.y, input.screenWidth, input.screenHeight);
        if (t.phase == TouchPhase::Began) {
            // Kept in world units, the same space as the button positions it is later tested
            // against.
            touchStarts_[t.id] = point;
        } else if (t.phase == TouchPhase::Ended) {
            auto it = touchStarts_.find(t.id);
            // An end with no recorded beginning presses nothing.
            if (it == touchStarts_.end()) continue;
            Vec2 began = it->second;
            touchStarts_.erase(it);
            // The topmost button under both points, in creation order.
            std::vector<Object*> hits;
            for (const auto& o : world.objects()) {
                if (o->destroyed() || !o->button || !o->active()) continue;
                Vec2 p{o->position().x, o->position().y};
                if (o->button->contains(p, began) && o->button->contains(p, point)) hits.push_back(o.get());
            }
            for (Object* o : hits) press(*o, world, calls);
        } else if (t.phase == TouchPhase::Canceled) {
            // Forgetting the start means a later end with this id cannot press.
            touchStarts_.erase(t.id);
        }
    }
}

}  // namespace vk
