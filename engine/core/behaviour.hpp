#pragma once
// The base of every behaviour: lifecycle hooks, its field list, and helpers onto the game.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/field_visitor.hpp"
#include "engine/base/types.hpp"

namespace vk {

class Animator;
class Body;
class Game;
class Image;
class Object;
class Random;
class SoundSource;
class Sprite;
class Store;
class Text;
class TextTable;
struct BehaviourType;
struct Contact;
struct InputSnapshot;
enum class ColliderShape : std::int32_t;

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
    // Whether its start() has run (nothing of its object is drawn before).
    bool started() const { return started_; }

protected:
    // Objects.
    ObjectRef find(std::string_view name) const;
    Object* get(ObjectRef ref) const;
    // The first behaviour of type T on the referenced object, or nullptr.
    template <class T>
    T* behaviourOf(ObjectRef ref) const {
        if (const auto* list = behavioursOf(ref))
            for (const auto& b : *list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    ObjectRef instantiate(const TemplateRef& templ, Vec3 position, float rotation = 0.0f) const;
    void destroy() const;
    void destroy(ObjectRef ref) const;

    // Loads the scene at the end of this frame; the first request of a frame wins.
    void loadScene(std::string_view name) const;

    // Calls and messages by name.
    void sendMessage(ObjectRef to, std::string_view method, std::int32_t arg = 0) const;
    void invoke(std::string_view method, double seconds);

    // This object.
    float x() const;
    float y() const;
    void setPosition(float x, float y, float z = 0.0f) const;
    // Degrees, counter-clockwise. A dynamic body's rotation is the physics one after each step;
    // setting it turns the body too.
    float rotation() const;
    void setRotation(float degrees) const;
    // The first collider of that shape on this object; all do nothing when there is none. A
    // disabled collider has no contacts from now on, even ones its last step began; enabling or
    // resizing one reaches physics at the next step (a touch that goes on is not begun again).
    bool colliderEnabled(ColliderShape shape) const;
    void setColliderEnabled(ColliderShape shape, bool enabled) const;
    void setBoxSize(Vec2 size, Vec2 offset) const;
    void setCircleRadius(float radius) const;
    Body* body() const;
    Sprite* sprite() const;
    Animator* animator() const;
    SoundSource* sound() const;
    // Sets this object's clip and plays it from the start; nothing when it has no sound source.
    void playClip(const ClipRef& clip) const;
    Text* text(TextRef ref) const;
    // Takes the text component off the referenced object (it stops drawing at once).
    void removeText(TextRef ref) const;
    // The Image of this object or of another; nullptr when it has none. Its setPicture, setColor
    // and setRect show in this frame's picture.
    Image* image() const;
    Image* image(ObjectRef ref) const;
    // A button is drawn by the Image on its object (or else its Sprite): its picture and colour.
    void setButtonPicture(ObjectRef button, const std::string& picture) const;
    void setButtonColor(ObjectRef button, Color color) const;

    // Services.
    Random& random() const;
    const InputSnapshot& input() const;
    Store& store() const;
    // The game's own options (GameServices::gameOptions); a default T when none of that type were given.
    template <class T>
    const T& gameOptions() const {
        static const T none{};
        const T* given = std::any_cast<T>(&gameOptionsGiven());
        return given ? *given : none;
    }
    // A text table of the assets (registered with BehaviourRegistry::addTextTable), or nullptr.
    const TextTable* textTable(const std::string& path) const;
    static constexpr float deltaTime() { return 1.0f / 60.0f; }

private:
    friend class Game;
    friend class BehaviourLifecycle;
    const std::any& gameOptionsGiven() const;
    // The behaviours of the referenced object, or nullptr when it is gone.
    const std::vector<std::unique_ptr<Behaviour>>* behavioursOf(ObjectRef ref) const;

    Object* object_ = nullptr;
    const BehaviourType* type_ = nullptr;
    bool started_ = false;
    std::int64_t bornFrame_ = 0;  // its first update comes in a later frame
};

}  // namespace vk
