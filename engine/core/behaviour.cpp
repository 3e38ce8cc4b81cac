#include "engine/core/behaviour.hpp"

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/body.hpp"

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

Object* Behaviour::get(ObjectRef ref) const {
    return ref ? game().get(ref) : nullptr;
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

void Behaviour::sendMessage(ObjectRef to, std::string_view method, std::int32_t arg) const {
    if (Object* o = get(to)) game().sendMessage(object_, *o, method, arg);
}

void Behaviour::invoke(std::string_view method, double seconds) {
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

Text* Behaviour::text(TextRef ref) const {
    Object* o = ref ? game().get(ref.id) : nullptr;
    return o ? o->text.get() : nullptr;
}

void Behaviour::removeText(TextRef ref) const {
    if (Object* o = ref ? game().get(ref.id) : nullptr) o->text.reset();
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
const LaunchOptions& Behaviour::launchOptions() const {
    return game().launchOptions();
}

}  // namespace vk
