#pragma once
// An object of a scene: a transform, optional components and any number of behaviours.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/types.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/sound/sound_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace vk {

class Game;

class Object {
public:
    Object(Game& game, ObjectId id) : game_(&game), id_(id) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    ObjectRef ref() const { return ObjectRef{id_}; }
    Game& game() const { return *game_; }
    // What a component of this object is made with: the game's context for components, and this
    // object's id and name.
    ComponentOwner componentOwner();
    // This object as the physics world reads and writes it.
    BodyLink bodyLink() {
        return BodyLink{id_, &body, &colliders, &active_, &position_, &rotation_, &teleported_};
    }

    std::string name;
    std::string tag;
    std::string templateName;  // the template it was made from, empty for scene objects
    bool persistent = false;

    bool active() const { return active_; }
    void setActive(bool active) { active_ = active; }

    Vec3 position() const { return position_; }
    float rotation() const { return rotation_; }
    // Setting the position directly also moves the physics body there (a teleport).
    void setPosition(Vec3 p) {
        position_ = p;
        teleported_ = true;
    }
    void setRotation(float degrees) {
        rotation_ = degrees;
        teleported_ = true;
    }

    std::unique_ptr<Body> body;
    std::vector<Collider> colliders;
    std::unique_ptr<Sprite> sprite;
    std::unique_ptr<Animator> animator;
    std::unique_ptr<SoundSource> sound;
    std::unique_ptr<Text> text;
    std::unique_ptr<Image> image;
    std::unique_ptr<Button> button;

    std::vector<std::unique_ptr<Behaviour>> behaviours;

    // The first collider of a shape, or nullptr.
    Collider* collider(ColliderShape shape);
    template <class T>
    T* behaviour() const {
        for (const auto& b : behaviours)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    bool destroyed() const { return destroyed_; }
    // True while a behaviour of it has not started: it is not drawn until then, so no picture shows
    // it as it was before its start() set it up.
    bool awaitingStart() const {
        for (const auto& b : behaviours)
            if (!b->started()) return true;
        return false;
    }

private:
    friend class Game;
    friend class ObjectWorld;
    Game* game_;
    ObjectId id_;
    bool active_ = true;
    bool destroyed_ = false;
    Vec3 position_{};
    float rotation_ = 0.0f;
    bool teleported_ = true;  // a new object is placed where it was made
};

}  // namespace vk
