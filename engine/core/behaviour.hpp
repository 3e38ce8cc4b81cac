#pragma once
// The base of every behaviour: lifecycle hooks, its field list, and helpers onto the game.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/field_visitor.hpp"
#include "engine/core/types.hpp"

namespace vk {

class Animator;
class Body;
class Game;
class Object;
class Random;
class SoundSource;
class Sprite;
class Store;
class Text;
struct BehaviourType;
struct Contact;
struct InputSnapshot;
struct LaunchOptions;

class Behaviour {
public:
    virtual ~Behaviour() = default;

    virtual void fields(FieldVisitor&) {}
    virtual void start() {}
    virtual void update() {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onTriggerEnter(const Contact&) {}

    const std::string& typeName() const;
    Object& object() const { return *object_; }
    Game& game() const;

    // Set by the game when the behaviour is made.
    void attach(Object& object, const BehaviourType& type) {
        object_ = &object;
        type_ = &type;
    }
    const BehaviourType& type() const { return *type_; }

protected:
    // Objects.
    ObjectRef find(std::string_view name) const;
    Object* get(ObjectRef ref) const;
    template <class T>
    T* behaviourOf(ObjectRef ref) const;
    ObjectRef instantiate(const TemplateRef& templ, Vec3 position, float rotation = 0.0f) const;
    void destroy() const;
    void destroy(ObjectRef ref) const;

    // Calls and messages by name.
    void sendMessage(ObjectRef to, std::string_view method, std::int32_t arg = 0) const;
    void invoke(std::string_view method, double seconds);

    // This object.
    float x() const;
    float y() const;
    void setPosition(float x, float y, float z = 0.0f) const;
    Body* body() const;
    Sprite* sprite() const;
    Animator* animator() const;
    SoundSource* sound() const;
    Text* text(TextRef ref) const;
    // Takes the text component off the referenced object (it stops drawing at once).
    void removeText(TextRef ref) const;

    // Services.
    Random& random() const;
    const InputSnapshot& input() const;
    Store& store() const;
    const LaunchOptions& launchOptions() const;
    static constexpr float deltaTime() { return 1.0f / 60.0f; }

private:
    friend class Game;
    Object* object_ = nullptr;
    const BehaviourType* type_ = nullptr;
    bool started_ = false;
    std::int64_t bornFrame_ = 0;  // its first update comes in a later frame
};

}  // namespace vk

// Behaviours use Object directly; the template helper above is defined there.
#include "engine/core/object.hpp"
