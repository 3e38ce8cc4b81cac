/*
 * Makes live objects from specs in three steps: build() creates the object with its name, flags
 * and place, applyComponents() adds components and the physics link, and applyBehaviours() adds
 * behaviours. instantiate() runs the three for one template, while buildObjects() takes the whole
 * scene through each step before the next. Fields are read through a resolver that looks names up
 * in the world, so an object must be there before a reference can name it. Read errors are
 * collected and given out as warnings, and building goes on.
 */
#include "engine/core/scene_builder.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "engine/base/trace.hpp"
#include "engine/core/behaviour_lifecycle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_world.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/warnings.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/field_json.hpp"
#include "engine/data/scene_spec.hpp"
#include "engine/physics/physics_world.hpp"

namespace vk {

SceneBuilder::SceneBuilder(Game& game, Assets& assets, ObjectWorld& world, BehaviourLifecycle& lifecycle,
                           PhysicsWorld& physics, Trace& trace, Warnings& warnings)
    : game_(game),
      assets_(assets),
      world_(world),
      lifecycle_(lifecycle),
      physics_(physics),
      trace_(trace),
      warnings_(warnings) {}

Object& SceneBuilder::newObject() {
    return world_.add(std::make_unique<Object>(game_, world_.takeId()));
}

Object& SceneBuilder::createObject(const std::string& name, Vec3 position) {
    Object& o = newObject();
    o.name = name;
    o.setPosition(position);
    return o;
}

Object& SceneBuilder::build(const ObjectSpec& spec) {
    Object& o = newObject();
    o.name = spec.name;
    o.tag = spec.tag;
    o.templateName = spec.templateName;
    o.persistent = spec.persistent;
    o.setActive(spec.active);
    o.setPosition(spec.position);
    o.setRotation(spec.rotation);
    lifecycle_.objectBuilt(o.id());
    return o;
}

ReferenceResolver SceneBuilder::liveResolver() const {
    ReferenceResolver resolver;
    // Gives 0 when no object has the name, or when a text is needed and the object has none. The
    // world's ids start at 1, so 0 stands for no object. Just the first object of that name is
    // tried, even if a later one has a text.
    resolver.object = [this](const std::string& n, bool needText) -> ObjectId {
        Object* target = world_.find(n);
        if (!target || (needText && !target->text)) return 0;
        return target->id();
    };
    return resolver;
}

// A reference that does not resolve at run time (its object is gone) is a scene fault, not a crash.
void SceneBuilder::reportBuildErrors(const std::vector<AssetError>& errors) {
    for (const auto& e : errors) warnings_.warn(e.describe());
}

void SceneBuilder::applyComponents(Object& o, const ObjectSpec& spec) {
    std::vector<AssetError> errors;
    ReferenceResolver resolver = liveResolver();
    // The optional is read unchecked, so callers test it first. The key extends the spec's
    // pointer: for a spec at "/objects/2", the sprite is read as "/objects/2/sprite".
    auto apply = [&](const std::optional<nlohmann::json>& j, const char* key, auto& component) {
        JsonFieldReader reader(*j, spec.file, spec.pointer + "/" + key, resolver, errors);
        component.fields(reader);
    };
    if (spec.body) {
        o.body = std::make_unique<Body>();
        apply(spec.body, "body", *o.body);
    }
    o.colliders = spec.colliders;
    if (spec.sprite) {
        o.sprite = std::make_unique<Sprite>(o.componentOwner());
        apply(spec.sprite, "sprite", *o.sprite);
    }
    if (spec.animator) {
        // The animator is given the object's own sprite pointer and collider list, so both are
        // filled in before this. The sprite pointer is null when the spec has no sprite.
        o.animator = std::make_unique<Animator>(o.componentOwner(), o.sprite, o.colliders);
        apply(spec.animator, "animator", *o.animator);
        // The set's name comes from the fields just read, so apply() has to run before this, and
        // play() waits until the set is bound.
        o.animator->bind(assets_.animSet(o.animator->set));
        if (!o.animator->state.empty()) o.animator->play(o.animator->state);
    }
    if (spec.sound) {
        o.sound = std::make_unique<SoundSource>(o.componentOwner());
        apply(spec.sound, "sound", *o.sound);
    }
    if (spec.text) {
        o.text = std::make_unique<Text>(o.componentOwner());
        apply(spec.text, "text", *o.text);
        // A text appearing is a change from nothing.
        if (trace_.enabled() && !o.text->text().empty()) trace_.text(o.name, o.text->text());
    }
    if (spec.image) {
        o.image = std::make_unique<Image>();
        apply(spec.image, "image", *o.image);
    }
    if (spec.button) o.button = std::make_unique<Button>(*spec.button);
    // This comes after the body and colliders are set, since the link carries their addresses and
    // the test looks at both. An object with neither stays out of the physics world.
    if (o.body || !o.colliders.empty()) physics_.add(o.bodyLink());
    reportBuildErrors(errors);
}

void SceneBuilder::applyBehaviours(Object& o, const ObjectSpec& spec, std::int64_t bornFrame) {
    std::vector<AssetError> errors;
    ReferenceResolver resolver = liveResolver();
    for (std::size_t i = 0; i < spec.behaviours.size(); ++i) {
        const auto& bs = spec.behaviours[i];
        auto b = bs.type->make();
        // The behaviour knows its object and type before its fields are read.
        b->attach(o, *bs.type);
        JsonFieldReader reader(bs.fields, spec.file,
                               spec.pointer + "/behaviours/" + std::to_string(i) + "/fields", resolver,
                               errors);
        b->fields(reader);
        // The reference handed over stays good after the move below: the owning pointer moves, the
        // behaviour itself does not.
        lifecycle_.add(*b, bornFrame);
        o.behaviours.push_back(std::move(b));
    }
    reportBuildErrors(errors);
}

Object* SceneBuilder::instantiate(const std::string& templateName, Vec3 position, float rotation,
                                  std::int64_t bornFrame) {
    const ObjectSpec* spec = assets_.templ(templateName);
    if (!spec) {
        warnings_.warn("no template \"" + templateName + "\"");
        return nullptr;
    }
    Object& o = build(*spec);
    // The caller's place replaces the one build() took from the spec, before the components are
    // made and linked to physics.
    o.setPosition(position);
    o.setRotation(rotation);
    applyComponents(o, *spec);
    applyBehaviours(o, *spec, bornFrame);
    if (trace_.enabled()) trace_.spawn(o.id(), o.name, templateName, position.x, position.y);
    return &o;
}

void SceneBuilder::buildObjects(const SceneSpec& scene, std::int64_t bornFrame) {
    // Each object is paired with its spec because skipped persistent ones would put the two lists
    // out of step. The pairs point into scene.objects, which must not change until the last loop
    // ends.
    std::vector<std::pair<Object*, const ObjectSpec*>> built;
    for (const auto& spec : scene.objects) {
        if (spec.persistent) {
            // An object that shares the name but is not persistent does not stop the build.
            // Objects built earlier in this loop count too, as build() has already put them in the
            // world.
            const Object* there = world_.find(spec.name);
            if (there && there->persistent) continue;
        }
        built.emplace_back(&build(spec), &spec);
    }
    for (auto& [o, spec] : built) applyComponents(*o, *spec);
    for (auto& [o, spec] : built) applyBehaviours(*o, *spec, bornFrame);
}

}  // namespace vk
