#include "engine/core/object.hpp"

namespace vk {

Collider* Object::collider(ColliderShape shape) {
    for (auto& c : colliders)
        if (c.shape == shape) return &c;
    return nullptr;
}

}  // namespace vk
