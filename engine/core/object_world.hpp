#pragma once
// The live objects: kept in creation order, found by id or by name. Destroying only marks an
// object; the marked ones leave together when the frame sweeps them.
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {

class Object;

class ObjectWorld {
public:
    ObjectWorld();
    ~ObjectWorld();
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    // Ids are never reused: each object made takes the next one.
    ObjectId takeId() { return nextId_++; }
    Object& add(std::unique_ptr<Object> object);

    // The first object of that name, in creation order; a destroyed one until it is swept.
    Object* find(std::string_view name) const;
    Object* get(ObjectId id) const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

    void destroy(Object& object);
    bool anyDestroyed() const { return anyDestroyed_; }
    // Whether no live object has that id (gone, or destroyed this frame).
    bool goneOrDestroyed(ObjectId id) const;
    // Takes out every destroyed object, telling `leaving` about each first, in creation order.
    void sweep(const std::function<void(Object&)>& leaving);
    // Takes out every object, telling `leaving` about each first.
    void clear(const std::function<void(Object&)>& leaving);

private:
    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    std::unordered_map<ObjectId, Object*> byId_;
    ObjectId nextId_ = 1;
    bool anyDestroyed_ = false;
};

}  // namespace vk
