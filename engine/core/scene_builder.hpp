#pragma once
// Makes objects from their specs (a scene's, or a template's): the object, then its components,
// then its behaviours with their fields, whose references name live objects.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/base/types.hpp"

namespace vk {

class Assets;
class BehaviourLifecycle;
class Game;
class Object;
class ObjectWorld;
class PhysicsWorld;
class Trace;
class Warnings;
struct ObjectSpec;
struct ReferenceResolver;
struct SceneSpec;

class SceneBuilder {
public:
    SceneBuilder(Game& game, Assets& assets, ObjectWorld& world, BehaviourLifecycle& lifecycle,
                 PhysicsWorld& physics, Trace& trace, Warnings& warnings);

    // An empty object made by code; components are added by the caller.
    Object& createObject(const std::string& name, Vec3 position);
    // The template's object at that place; nullptr, said, when there is no such template. Its
    // behaviours count as made in `bornFrame`.
    Object* instantiate(const std::string& templateName, Vec3 position, float rotation,
                        std::int64_t bornFrame);
    // The scene's objects, but for a persistent one already there. Every object gets its
    // components before any gets its behaviours, so that a reference may name any of them.
    void buildObjects(const SceneSpec& scene, std::int64_t bornFrame);

private:
    Object& newObject();
    Object& build(const ObjectSpec& spec);
    void applyComponents(Object& object, const ObjectSpec& spec);
    void applyBehaviours(Object& object, const ObjectSpec& spec, std::int64_t bornFrame);
    ReferenceResolver liveResolver() const;
    void reportBuildErrors(const std::vector<AssetError>& errors);

    Game& game_;
    Assets& assets_;
    ObjectWorld& world_;
    BehaviourLifecycle& lifecycle_;
    PhysicsWorld& physics_;
    Trace& trace_;
    Warnings& warnings_;
};

}  // namespace vk
