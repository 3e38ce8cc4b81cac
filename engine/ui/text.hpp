#pragma once
#include <cstdint>
#include <string>

#include "engine/base/types.hpp"

namespace vk {

class FieldVisitor;
class Object;

enum class TextAlign : std::int32_t { Left = 0, Center = 1, Right = 2 };
// "left", "center" or "right"; false (and `out` untouched) for anything else.
bool parseTextAlign(const std::string& name, TextAlign& out);

// A line (or wrapped lines) of our pixel font, placed at its object's position.
class Text {
public:
    explicit Text(Object& owner) : owner_(&owner) {}

    const std::string& text() const { return text_; }
    void setText(const std::string& text);  // traces "text" when it changes

    float size = 1.0f;  // height of a capital letter in world units
    Color color{};
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0.0f;  // world units; 0: no wrapping
    std::int32_t order = 100;
    // Where the lines are drawn, from the object's position: a scene can keep a behaviour's
    // positions and still lay its lines where they read best.
    Vec2 offset{};

    // Loading: "text", "size", "color", "align" ("left" | "center" | "right"), "wrap", "order",
    // "offset".
    void fields(FieldVisitor& v);

private:
    Object* owner_;
    std::string text_;
};

}  // namespace vk
