/*
 * Applies the pressed look on the first call and has no way back. The flag matters because the
 * label changes are relative: a second call would sink it further and darken it again.
 */
#include "game/menus/pressed_look.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace varkun {

void pressedLook::fields(vk::FieldVisitor& v) {
    v("pressedPicture", pressedPicture);
    v("sink", sink);
    v("pressed", pressed);
}

void pressedLook::Pressed() {
    if (pressed) return;
    pressed = true;
    if (vk::Image* img = image(); img && !pressedPicture.empty()) img->setPicture(pressedPicture);
    if (vk::Text* t = object().text.get()) {
        t->offset.y -= sink;
        // Darkens to four fifths and keeps the alpha: 0.5 becomes 0.4.
        t->color = {t->color.r * 0.8f, t->color.g * 0.8f, t->color.b * 0.8f, t->color.a};
    }
}

vk::MethodTable pressedLook::methods() {
    return {
        {"Pressed", vk::method<&pressedLook::Pressed>()},
    };
}

}  // namespace varkun
