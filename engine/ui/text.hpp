#pragma once
#include <cstdint>
#include <string>

#include "engine/base/component_context.hpp"
#include "engine/base/types.hpp"
#include "engine/gfx/font.hpp"

namespace vk {

class FieldVisitor;

// A line (or wrapped lines) of our pixel font, placed at its object's position.
class Text {
public:
    explicit Text(const ComponentOwner& owner) : owner_(owner) {}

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
    ComponentOwner owner_;
    std::string text_;
};

}  // namespace vk
