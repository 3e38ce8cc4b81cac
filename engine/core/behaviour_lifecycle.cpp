/*
 * Holds new behaviours until a start pass can run them, then updates the started ones frame by
 * frame. The pending list keeps raw pointers, so dropDestroyed has to run before destroyed objects
 * are swept away, as Game does.
 */
#include "engine/core/behaviour_lifecycle.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/object_world.hpp"
#include "engine/core/warnings.hpp"

namespace vk {

void BehaviourLifecycle::add(Behaviour& behaviour, std::int64_t bornFrame) {
    behaviour.bornFrame_ = bornFrame;
    pendingStarts_.push_back(&behaviour);
}

void BehaviourLifecycle::runStarts(const ObjectWorld& world) {
    for (ObjectId id : newObjects_) {
        Object* o = world.get(id);
        if (o && o->sound && o->sound->playOnStart) o->sound->play();
    }
    newObjects_.clear();
    // Each round empties the ready ones out of pendingStarts_ before calling them, since a start
    // may add more; those run in the next round.
    while (true) {
        std::vector<Behaviour*> ready;
        std::vector<Behaviour*> waiting;
        for (Behaviour* b : pendingStarts_) (b->object().active() ? ready : waiting).push_back(b);
        if (ready.empty()) break;
        pendingStarts_ = std::move(waiting);
        for (Behaviour* b : ready) {
            // An earlier start of this round may have destroyed it.
            if (b->object().destroyed()) continue;
            b->started_ = true;
            warnings_.guarded(*b, "start", [b] { b->start(); });
        }
    }
}

void BehaviourLifecycle::runUpdates(const ObjectWorld& world, std::int64_t frame) {
    const auto& objects = world.objects();
    // Fixed before the loop, so objects appended by an update are not visited in this pass.
    const std::size_t count = objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        Object& o = *objects[i];
        if (!o.active()) continue;
        for (std::size_t k = 0; k < o.behaviours.size(); ++k) {
            Behaviour& b = *o.behaviours[k];
            // Born in frame 5, a behaviour is skipped in frame 5 and first updated in frame 6.
            if (!b.started_ || b.bornFrame_ == frame) continue;
            warnings_.guarded(b, "update", [&b] { b.update(); });
        }
    }
}

void BehaviourLifecycle::dropDestroyed() {
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](Behaviour* b) { return b->object().destroyed(); }),
                         pendingStarts_.end());
}

}  // namespace vk
