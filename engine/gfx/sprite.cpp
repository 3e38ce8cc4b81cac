#include "engine/gfx/sprite.hpp"

#include "engine/base/field_visitor.hpp"
#include "engine/base/trace.hpp"

namespace vk {

void Sprite::setPicture(const std::string& name) {
    if (name == picture_) return;
    picture_ = name;
    traceChange();
}

void Sprite::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    traceChange();
}

void Sprite::setTint(Color tint) {
    if (tint == tint_) return;
    tint_ = tint;
    traceChange();
}

void Sprite::traceChange() {
    owner_.context->trace().sprite(*owner_.name, visible_, picture_, tint_);
}

void Sprite::fields(FieldVisitor& v) {
    // Loading sets the starting look; that is not a change worth tracing.
    v("picture", picture_);
    v("visible", visible_);
    v("flipX", flipX);
    v("tint", tint_);
    v("order", order);
    // Within the world (±10,000 units) and at most a thousand times the picture.
    v("offset", offset, between(-10000.0, 10000.0));
    v("scale", scale, between(-1000.0, 1000.0));
}

}  // namespace vk
