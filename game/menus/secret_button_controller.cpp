/*
 * Steps one button through its symbols and keeps the store equal to what is drawn: start() loads
 * the saved icon, changeImage() advances and saves it, and both end in drawIcon(). A button with a
 * position outside 1 to 6 has no key, so it still turns but its symbol is not saved.
 */
#include "game/menus/secret_button_controller.hpp"

#include "engine/core/object.hpp"
#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

namespace {

constexpr std::int32_t kSymbols = 10;

bool knownPosition(std::int32_t n) {
    return n >= 1 && n <= progress::kCodeButtons;
}

}  // namespace

void secretButtonController::fields(vk::FieldVisitor& v) {
    v("identificator", identificator, vk::between(1, progress::kCodeButtons));
    v("icon", icon);
    v("sprite1", sprite1);
    v("sprite2", sprite2);
    v("sprite3", sprite3);
    v("sprite4", sprite4);
    v("sprite5", sprite5);
    v("sprite6", sprite6);
    v("sprite7", sprite7);
    v("sprite8", sprite8);
    v("sprite9", sprite9);
    v("sprite10", sprite10);
}

void secretButtonController::start() {
    // A position never pressed reads 0 and keeps the picture the scene gave the button.
    if (knownPosition(identificator)) icon = store().get(progress::idenKey(identificator));
    drawIcon();
}

void secretButtonController::changeImage() {
    // Wraps after the last symbol: 9 gives 10, 10 gives 1, and the 0 of a button never pressed
    // gives 1.
    icon = icon == kSymbols ? 1 : icon + 1;
    if (knownPosition(identificator)) store().set(progress::idenKey(identificator), icon);
    drawIcon();
}

void secretButtonController::drawIcon() {
    // Lets the unsaved 0 leave the picture alone, and keeps the index below inside the array.
    if (icon < 1 || icon > kSymbols) return;
    const vk::SpriteRef* pictures[kSymbols] = {&sprite1, &sprite2, &sprite3, &sprite4, &sprite5,
                                               &sprite6, &sprite7, &sprite8, &sprite9, &sprite10};
    // Symbols count from 1 and the array from 0, so icon 3 takes index 2, which is sprite3.
    const std::string& name = pictures[icon - 1]->name;
    if (name.empty()) return;
    // A sprite takes precedence; the image is tried only when the object has no sprite.
    if (vk::Sprite* s = sprite())
        s->setPicture(name);
    else if (vk::Image* i = image())
        i->setPicture(name);
}

vk::MethodTable secretButtonController::methods() {
    return {
        {"changeImage", vk::method<&secretButtonController::changeImage>()},
    };
}

}  // namespace varkun
