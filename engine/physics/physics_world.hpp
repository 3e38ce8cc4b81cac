#pragma once
// The rigid-body world. Box2D stays behind this interface.
#include <memory>
#include <vector>

#include "engine/base/collider.hpp"
#include "engine/base/contact.hpp"
#include "engine/base/types.hpp"

namespace vk {

class Body;

// One object as the physics world sees it, by pointers into the object, which stays put and
// outlives its entry (it is removed first). What each points at is read before every step.
struct BodyLink {
    ObjectId id = 0;
    std::unique_ptr<Body>* body = nullptr;  // empty: a static body of its colliders alone
    const std::vector<Collider>* colliders = nullptr;
    const bool* active = nullptr;
    Vec3* position = nullptr;  // the body writes position and rotation back after a step
    float* rotation = nullptr;
    bool* teleported = nullptr;  // set when code moves the object; the world clears it
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // An object with a Body, or with colliders and no body (then a static body that can still be
    // moved by setting its position). Objects without either are ignored.
    void add(const BodyLink& object);
    void remove(ObjectId object);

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
