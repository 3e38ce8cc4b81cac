/*
 * Gives components their owner's context, id and name, and finds a collider by its shape.
 */
#include "engine/core/object.hpp"

#include "engine/core/game.hpp"

namespace vk {

ComponentOwner Object::componentOwner() {
    return ComponentOwner{&game_->componentContext(), id_, &name};
}

Collider* Object::collider(ColliderShape shape) {
    for (auto& c : colliders)
        if (c.shape == shape) return &c;
    // A pointer returned above is into the vector, so adding colliders may invalidate it.
    return nullptr;
}

}  // namespace vk
