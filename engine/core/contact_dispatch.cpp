/*
 * Delivers the contacts collected by the physics step to the behaviours of both objects, first
 * those of a, then those of b. Events carry ids and collider indexes, which are resolved again
 * here because callbacks run between events and can change the objects.
 */
#include "engine/core/contact_dispatch.hpp"

#include "engine/base/trace.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_world.hpp"
#include "engine/core/warnings.hpp"

namespace vk {

namespace {
// The range check comes first, so an index past the current collider list counts as not live.
bool colliderLive(const Object& o, std::uint32_t index) {
    return index < o.colliders.size() && o.colliders[index].enabled;
}
}  // namespace

void ContactDispatch::dispatch(const ObjectWorld& world) {
    if (events_.empty()) return;
    std::vector<ContactEvent> events;
    // Swapping leaves events_ empty for the next step and keeps the loop on a list that nothing
    // else can change.
    events.swap(events_);
    for (const ContactEvent& e : events) {
        Object* a = world.get(e.a);
        Object* b = world.get(e.b);
        if (!a || !b) continue;
        // A collider disabled by an earlier callback of this step has no more contacts.
        if (!colliderLive(*a, e.colliderA) || !colliderLive(*b, e.colliderB)) continue;
        if (trace_.enabled()) trace_.contact(a->name, b->name, e.trigger ? "trigger" : "collision");
        deliver(e, *a, *b);
        deliver(e, *b, *a);
    }
}

void ContactDispatch::deliver(const ContactEvent& e, Object& self, Object& other) {
    if (!self.active()) return;
    // The other object's tag and position are copied once, so each behaviour of self gets the same
    // values even if an earlier callback moves the other object.
    Contact c{&other, other.tag, {other.position().x, other.position().y}};
    for (std::size_t i = 0; i < self.behaviours.size(); ++i) {
        Behaviour& beh = *self.behaviours[i];
        if (!beh.started()) continue;
        if (e.trigger)
            warnings_.guarded(beh, "onTriggerEnter", [&] { beh.onTriggerEnter(c); });
        else
            warnings_.guarded(beh, "onCollisionEnter", [&] { beh.onCollisionEnter(c); });
    }
}

}  // namespace vk
