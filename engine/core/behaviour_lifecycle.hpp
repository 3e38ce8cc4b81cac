#pragma once
// When behaviours start and update: start() once, for every behaviour made since the last start
// step, in creation order; update() every frame after the one that made it, while its object is
// active.
#include <cstdint>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {

class Behaviour;
class ObjectWorld;
class Warnings;

class BehaviourLifecycle {
public:
    explicit BehaviourLifecycle(Warnings& warnings) : warnings_(warnings) {}

    // A behaviour just made, which counts as made in `bornFrame`; it starts at the next start step.
    void add(Behaviour& behaviour, std::int64_t bornFrame);
    // An object built from a spec: its sound, if it plays on start, plays at the next start step.
    void objectBuilt(ObjectId id) { newObjects_.push_back(id); }

    // Starts may make objects whose behaviours start in this same step. One of an inactive object
    // waits until it is active.
    void runStarts(const ObjectWorld& world);
    // Objects made during this step get their first update next frame.
    void runUpdates(const ObjectWorld& world, std::int64_t frame);
    // Behaviours of destroyed objects never start.
    void dropDestroyed();

private:
    Warnings& warnings_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<ObjectId> newObjects_;  // built since the last start step (play-on-start sounds)
};

}  // namespace vk
