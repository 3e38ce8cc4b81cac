/*
 * Gives a behaviour its reach into the engine: calls about itself go to object_, and the rest go
 * through game(). Other objects are named by id and looked up again on each call, so a link may
 * outlive its target; the call then returns null or an empty link, or does nothing. object_ and
 * type_ are used without a check, so both must be set before these methods run.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/physics/body.hpp"
#include "engine/sound/sound_source.hpp"

namespace vk {

const std::string& Behaviour::typeName() const {
    return type_->name;
}
Game& Behaviour::game() const {
    return object_->game();
}

ObjectRef Behaviour::find(std::string_view name) const {
    Object* o = game().find(name);
    return o ? o->ref() : ObjectRef{};
}

// An empty link gives null without asking the game. The methods that take an ObjectRef resolve it
// here and test the result.
Object* Behaviour::get(ObjectRef ref) const {
    return ref ? game().get(ref) : nullptr;
}

// Null means the object is gone, while an empty list means it has no behaviours. The list belongs
// to the object, so don't keep the pointer beyond its life.
const std::vector<std::unique_ptr<Behaviour>>* Behaviour::behavioursOf(ObjectRef ref) const {
    Object* o = get(ref);
    return o ? &o->behaviours : nullptr;
}

ObjectRef Behaviour::instantiate(const TemplateRef& templ, Vec3 position, float rotation) const {
    Object* o = game().instantiate(templ.name, position, rotation);
    return o ? o->ref() : ObjectRef{};
}

void Behaviour::destroy() const {
    game().destroy(*object_);
}

void Behaviour::destroy(ObjectRef ref) const {
    if (Object* o = get(ref)) game().destroy(*o);
}

void Behaviour::loadScene(std::string_view name) const {
    game().loadScene(name);
}

void Behaviour::sendMessage(ObjectRef to, std::string_view method, std::int32_t arg) const {
    // This behaviour's own object is passed as the sender.
    if (Object* o = get(to)) game().sendMessage(object_, *o, method, arg);
}

void Behaviour::invoke(std::string_view method, double seconds) {
    // Passes the behaviour itself, not its object, so the delayed call is tied to this one
    // component.
    game().invoke(*this, method, seconds);
}

float Behaviour::x() const {
    return object_->position().x;
}
float Behaviour::y() const {
    return object_->position().y;
}
void Behaviour::setPosition(float x, float y, float z) const {
    object_->setPosition({x, y, z});
}
float Behaviour::rotation() const {
    return object_->rotation();
}
void Behaviour::setRotation(float degrees) const {
    object_->setRotation(degrees);
}

bool Behaviour::colliderEnabled(ColliderShape shape) const {
    const Collider* c = object_->collider(shape);
    // A missing collider reads as disabled, and the setters below ignore one, so callers need not
    // know which shapes the object has.
    return c != nullptr && c->enabled;
}
void Behaviour::setColliderEnabled(ColliderShape shape, bool enabled) const {
    if (Collider* c = object_->collider(shape)) c->enabled = enabled;
}
void Behaviour::setBoxSize(Vec2 size, Vec2 offset) const {
    if (Collider* c = object_->collider(ColliderShape::Box)) {
        c->size = size;
        c->offset = offset;
    }
}
void Behaviour::setCircleRadius(float radius) const {
    if (Collider* c = object_->collider(ColliderShape::Circle)) c->radius = radius;
}

Body* Behaviour::body() const {
    return object_->body.get();
}
Sprite* Behaviour::sprite() const {
    return object_->sprite.get();
}
Animator* Behaviour::animator() const {
    return object_->animator.get();
}
SoundSource* Behaviour::sound() const {
    return object_->sound.get();
}
// The clip stays set on the source, so a later play() on it starts from this clip, not the one it
// had before.
void Behaviour::playClip(const ClipRef& clip) const {
    if (SoundSource* s = sound()) {
        s->clip = clip;
        s->play();
    }
}

Text* Behaviour::text(TextRef ref) const {
    // A TextRef holds the id of the object that carries the text, so null can mean that the object
    // is gone or that its text was removed.
    Object* o = ref ? game().get(ref.id) : nullptr;
    return o ? o->text.get() : nullptr;
}

void Behaviour::removeText(TextRef ref) const {
    // Only the component goes; the object stays. Pointers got earlier from text() must not be used
    // after this.
    if (Object* o = ref ? game().get(ref.id) : nullptr) o->text.reset();
}

Image* Behaviour::image() const {
    return object_->image.get();
}
Image* Behaviour::image(ObjectRef ref) const {
    Object* o = get(ref);
    return o ? o->image.get() : nullptr;
}
void Behaviour::setButtonPicture(ObjectRef button, const std::string& picture) const {
    Object* o = get(button);
    if (!o || !o->button) return;
    // The image comes first: a button with both an image and a sprite has only its image changed,
    // and one with neither is left as it is. setButtonColor chooses in the same order.
    if (o->image) {
        o->image->setPicture(picture);
    } else if (o->sprite) {
        o->sprite->setPicture(picture);
    }
}
void Behaviour::setButtonColor(ObjectRef button, Color color) const {
    Object* o = get(button);
    if (!o || !o->button) return;
    if (o->image) {
        o->image->setColor(color);
    } else if (o->sprite) {
        o->sprite->setTint(color);
    }
}

Random& Behaviour::random() const {
    return game().random();
}
const InputSnapshot& Behaviour::input() const {
    return game().input();
}
Store& Behaviour::store() const {
    return game().store();
}
const std::any& Behaviour::gameOptionsGiven() const {
    return game().gameOptions();
}
const TextTable* Behaviour::textTable(const std::string& path) const {
    return game().assets().textTable(path);
}

}  // namespace vk
