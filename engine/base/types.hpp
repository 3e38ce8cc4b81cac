#pragma once
// Small value types shared by every engine module and the game.
#include <cstdint>
#include <string>

namespace vk {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Color&) const = default;
};

using ObjectId = std::uint32_t;

// A link to a live object, kept by id so that a destroyed object simply stops resolving.
struct ObjectRef {
    ObjectId id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ObjectRef&) const = default;
};

// Names of assets, validated when a scene or template is loaded.
struct TemplateRef {
    std::string name;
};
struct ClipRef {
    std::string name;
};
struct SpriteRef {
    std::string name;
};
// A scene loaded by name (assets/scenes/NAME.json); empty for none.
struct SceneRef {
    std::string name;
};
// The Text component of a named object.
struct TextRef {
    ObjectId id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace vk
