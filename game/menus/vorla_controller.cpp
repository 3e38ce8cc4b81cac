/*
 * Shows one tomb of a row and sells it for coins. GoRight and GoLeft move imageSelect or, at an
 * end, raise imageCharger; BuyImage only sets letsBuy. The next update acts on them: it draws the
 * broken screen if imageCharger is past its limit, and otherwise passes the tomb's picture and
 * price to MainMethod, which draws it as owned or locked and makes the sale. Ownership and coins
 * live in the store and are read afresh each time.
 */
#include "game/menus/vorla_controller.hpp"

#include <string>

#include "engine/base/random.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/sound/sound_source.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

namespace {

constexpr vk::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vk::Color kSilhouette{0.0f, 0.0f, 0.0f, 1.0f};
constexpr std::int32_t kLastTomb = 12;

// The picture is a pointer to member because the table is shared while the sprite refs belong to
// each controller; update resolves it with this->*.
struct Tomb {
    vk::SpriteRef vorlaController::*picture;
    std::int32_t price;
};

// Indexed by imageSelect. The pictures are not in field order: the row decides which one each
// tomb holds. Index 13 only comes from a scene's start value and repeats the last tomb.
constexpr Tomb kTombs[] = {
    {&vorlaController::image7, 50},     {&vorlaController::image0, 100},    {&vorlaController::image9, 200},
    {&vorlaController::image6, 300},    {&vorlaController::image4, 400},    {&vorlaController::image5, 500},
    {&vorlaController::image3, 600},    {&vorlaController::image1, 700},    {&vorlaController::image8, 800},
    {&vorlaController::image2, 900},    {&vorlaController::image10, 1000},  {&vorlaController::image13, 1100},
    {&vorlaController::image12, 10000}, {&vorlaController::image12, 10000},
};

}  // namespace

void vorlaController::fields(vk::FieldVisitor& v) {
    v("risa1", risa1);
    v("risa2", risa2);
    v("risa3", risa3);
    v("letsBuy", letsBuy);
    // The upper bound is 13, one past kLastTomb, to match the table's extra row.
    v("imageSelect", imageSelect, vk::between(0, kLastTomb + 1));
    v("imageCharger", imageCharger, vk::atLeast(0));
    v("mainButton", mainButton);
    v("mateIcon", mateIcon);
    v("candadoIcon", candadoIcon);
    v("mainText", mainText);
    v("MatesText", MatesText);
    v("lapidasText", lapidasText);
    v("image0", image0);
    v("image1", image1);
    v("image2", image2);
    v("image3", image3);
    v("image4", image4);
    v("image5", image5);
    v("image6", image6);
    v("image7", image7);
    v("image8", image8);
    v("image9", image9);
    v("image10", image10);
    v("image11", image11);
    v("image12", image12);
    v("image13", image13);
}

void vorlaController::update() {
    // Broken, the counter reads "?" instead; it is set once so the text does not flicker in the trace.
    if (!broken()) setText(lapidasText, "Tumba  " + std::to_string(imageSelect + 1) + " / 13");
    setText(MatesText, std::to_string(store().get(progress::kCoinSaved)));
    if (broken()) {
        showBroken();
    } else if (imageSelect >= 0 && imageSelect < static_cast<std::int32_t>(std::size(kTombs))) {
        const Tomb& tomb = kTombs[imageSelect];
        MainMethod(this->*tomb.picture, tomb.price);
    }
    // A request is good for one frame only, used or not.
    letsBuy = false;
}

void vorlaController::showBroken() {
    setText(mainText, "");
    showIcons(false);
    setButtonColor(mainButton, kWhite);
    setButtonPicture(mainButton, image11.name);
    setText(lapidasText, "Tumba ?/ 13");
    vk::Store& s = store();
    // This runs on each broken frame, so the stored flag keeps the secret from being counted
    // again.
    if (s.get(progress::kInterfaceRota) == 0) {
        progress::addSaturating(s, progress::kSecretosEncontrados, 1);
        s.set(progress::kInterfaceRota, 1);
    }
}

void vorlaController::MainMethod(const vk::SpriteRef& sprite, std::int32_t value) {
    vk::Store& s = store();
    // The key goes by position in the row, not by picture number: imageKey gets 0 while image7 is
    // shown.
    const std::string_view key = progress::imageKey(imageSelect);
    if (s.get(key) != 0) {
        setText(mainText, "");
        showIcons(false);
        setButtonColor(mainButton, kWhite);
        setButtonPicture(mainButton, sprite.name);
        return;
    }
    setButtonPicture(mainButton, sprite.name);
    setButtonColor(mainButton, kSilhouette);
    setText(mainText, std::to_string(value));
    showIcons(true);
    // The tomb has just been drawn as locked; after a sale it turns to owned at the next update,
    // which finds the flag set.
    if (!letsBuy) return;
    letsBuy = false;
    // The exact price is enough: 200 coins buy the tomb at 200 and leave 0, while 199 drop the
    // request.
    if (s.get(progress::kCoinSaved) < value) return;
    laugh();
    s.set(key, 1);
    progress::addSaturating(s, progress::kCoinSaved, -std::int64_t{value});
}

// From 11 a press moves to 12; at 12 it raises imageCharger instead. A real step either way clears
// that count, so stepping back from the end also mends a broken screen.
void vorlaController::GoRight() {
    if (imageSelect > kLastTomb - 1) {
        ++imageCharger;
    } else {
        ++imageSelect;
        imageCharger = 0;
    }
}

// Both ends share imageCharger, but their presses cannot add up, because the steps between them
// clear it.
void vorlaController::GoLeft() {
    if (imageSelect <= 0) {
        ++imageCharger;
    } else {
        --imageSelect;
        imageCharger = 0;
    }
}

void vorlaController::BuyImage() {
    letsBuy = true;
}

void vorlaController::laugh() {
    vk::SoundSource* source = sound();
    if (!source) return;
    switch (random().range(1, 4)) {
        case 1:
            source->clip = risa1;
            break;
        case 2:
            source->clip = risa2;
            break;
        default:
            source->clip = risa3;
            break;
    }
    source->play();
}

void vorlaController::showIcons(bool shown) const {
    for (vk::ObjectRef icon : {mateIcon, candadoIcon})
        if (vk::Object* o = get(icon); o && o->sprite) o->sprite->setVisible(shown);
}

void vorlaController::setText(vk::TextRef ref, const std::string& value) const {
    if (vk::Text* t = text(ref)) t->setText(value);
}

vk::MethodTable vorlaController::methods() {
    return {
        {"GoRight", vk::method<&vorlaController::GoRight>()},
        {"GoLeft", vk::method<&vorlaController::GoLeft>()},
        {"BuyImage", vk::method<&vorlaController::BuyImage>()},
    };
}

}  // namespace varkun
