/*
 * Steps the animators of active, undestroyed objects by index, up to a count read once, so objects
 * appended during the pass are left out.
 */
#include "engine/core/advance_animators.hpp"

#include "engine/core/object.hpp"
#include "engine/core/object_world.hpp"

namespace vk {

void advanceAnimators(const ObjectWorld& world) {
    const auto& objects = world.objects();
    const std::size_t count = objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        Object& o = *objects[i];
        if (o.active() && !o.destroyed() && o.animator) o.animator->advance();
    }
}

}  // namespace vk
