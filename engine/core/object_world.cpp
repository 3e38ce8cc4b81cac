/*
 * Owns the objects in a vector and keeps an index of raw pointers by id beside it. The two must
 * change together, as an index entry left behind would point to a freed object. destroy() only
 * sets flags, so references to the object stay good until sweep() or clear() frees it.
 */
#include "engine/core/object_world.hpp"

#include <algorithm>

#include "engine/core/object.hpp"

namespace vk {

// Defined here because the vector of unique_ptr needs the complete Object type to delete its
// elements.
ObjectWorld::ObjectWorld() = default;
ObjectWorld::~ObjectWorld() = default;

Object& ObjectWorld::add(std::unique_ptr<Object> owned) {
    Object& o = *owned;
    objects_.push_back(std::move(owned));
    byId_[o.id()] = &o;
    return o;
}

Object* ObjectWorld::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name == name) return o.get();
    return nullptr;
}

Object* ObjectWorld::get(ObjectId id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void ObjectWorld::destroy(Object& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    anyDestroyed_ = true;
}

bool ObjectWorld::goneOrDestroyed(ObjectId id) const {
    const Object* o = get(id);
    return !o || o->destroyed_;
}

void ObjectWorld::sweep(const std::function<void(Object&)>& leaving) {
    anyDestroyed_ = false;
    for (auto& o : objects_) {
        if (!o->destroyed_) continue;
        // The object is still in the vector and the index here, so `leaving` can look it up.
        leaving(*o);
        byId_.erase(o->id());
    }
    auto gone = [](const std::unique_ptr<Object>& o) { return o->destroyed_; };
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), gone), objects_.end());
}

void ObjectWorld::clear(const std::function<void(Object&)>& leaving) {
    for (auto& o : objects_) leaving(*o);
    objects_.clear();
    byId_.clear();
}

}  // namespace vk
