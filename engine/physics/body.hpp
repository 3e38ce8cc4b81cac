#pragma once
// Rigid body and collider data of an object. The physics world reads these before each step and
// writes position, rotation and velocity back after it; nothing here knows Box2D.
#include <cstdint>
#include <string>

#include "engine/base/collider.hpp"
#include "engine/base/types.hpp"

namespace vk {

class FieldVisitor;

enum class BodyType : std::int32_t { Static = 0, Kinematic = 1, Dynamic = 2 };

// "static" | "kinematic" | "dynamic". False, with `type` untouched, for any other word; the loader
// uses it to report a bad type, since fields() cannot.
bool parseBodyType(const std::string& word, BodyType& type);
const char* bodyTypeName(BodyType type);

class Body {
public:
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    bool fixedRotation = true;

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) {
        velocity_ = v;
        velocityDirty_ = true;
    }
    // A continuous force: applied over the next step (acceleration = force / mass), then cleared.
    void addForce(Vec2 f) {
        force_.x += f.x;
        force_.y += f.y;
    }
    // Degrees per second, like Object::rotation().
    float angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(float w) {
        angularVelocity_ = w;
        angularDirty_ = true;
    }

    // Loading: type as "static" | "kinematic" | "dynamic" in JSON, the rest by name.
    void fields(FieldVisitor& v);

    // Kept by the physics world between steps.
    Vec2 velocity_{};
    bool velocityDirty_ = false;
    float angularVelocity_ = 0.0f;
    bool angularDirty_ = false;
    Vec2 force_{};
};

}  // namespace vk
