#pragma once
// A scene or template object as read from JSON and validated; the game builds objects from it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/types.hpp"
#include "engine/physics/body.hpp"
#include "engine/ui/button.hpp"

namespace vk {

struct BehaviourType;

struct BehaviourSpec {
    const BehaviourType* type = nullptr;
    nlohmann::json fields = nlohmann::json::object();
};

struct ObjectSpec {
    std::string file;     // where it came from, for messages
    std::string pointer;  // JSON pointer of the object within the file
    std::string name;
    std::string tag;
    std::string templateName;
    bool active = true;
    bool persistent = false;
    Vec3 position{};
    float rotation = 0.0f;

    // Component settings, applied through each component's field list.
    std::optional<nlohmann::json> body, sprite, animator, sound, text, image;
    std::vector<Collider> colliders;
    std::optional<Button> button;
    std::vector<bool> bindingArgGiven;  // per entry of button->onPress: did it give an "arg"
    std::vector<BehaviourSpec> behaviours;
};

struct SceneSpec {
    std::string name;
    std::string file;
    std::vector<ObjectSpec> objects;
};

}  // namespace vk
