#pragma once
// The rigid-body world. Box2D stays behind this interface.
#include <memory>
#include <vector>

#include "engine/base/contact.hpp"

namespace vk {

class Object;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // An object with a Body, or with colliders and no body (then a static body that can still be
    // moved by setting its position). Objects without either are ignored.
    void add(Object& object);
    void remove(Object& object);

    // Pushes every object's position (when teleported), velocity (when set), gravity scale, drag,
    // forces and collider enabled flags into the world, steps once, writes position, rotation and
    // velocity back, and appends the contacts that began during the step, in the order reported.
    void step(float dt, std::vector<ContactEvent>& begun);

    std::size_t bodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vk
