#pragma once
#include <cstdint>
#include <string>

#include "engine/base/component_context.hpp"
#include "engine/base/types.hpp"

namespace vk {

class FieldVisitor;

// A picture (a named frame of the atlas) drawn at its object's position.
class Sprite {
public:
    explicit Sprite(const ComponentOwner& owner) : owner_(owner) {}

    const std::string& picture() const { return picture_; }
    bool visible() const { return visible_; }
    Color tint() const { return tint_; }
    // Each setter traces a "sprite" event when the value really changes.
    void setPicture(const std::string& name);
    void setVisible(bool visible);
    void setTint(Color tint);
    // The animator's frames: no trace line per frame (its "anim" event says which state runs).
    void showFrame(const std::string& name) { picture_ = name; }

    bool flipX = false;
    std::int32_t order = 0;  // draw order: lower first
    Vec2 offset{};
    Vec2 scale{1.0f, 1.0f};

    // Loading: "picture", "visible", "flipX", "tint", "order", "offset", "scale".
    void fields(FieldVisitor& v);

private:
    void traceChange();
    ComponentOwner owner_;
    std::string picture_;
    bool visible_ = true;
    Color tint_{};
};

}  // namespace vk
