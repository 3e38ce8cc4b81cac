#pragma once
// Animators move on once a frame, after the updates (whose plays they show from this frame on).

namespace vk {

class ObjectWorld;

// Every animator of a live, active object, in creation order.
void advanceAnimators(const ObjectWorld& world);

}  // namespace vk
