/*
 * Takes the display through the title, the run and the time after a death. Before the start signal
 * update blinks the prompt; once startGame is set it adds one to the distance per frame; when the
 * world stands still it asks for ShadowDown instead, which brings in the overlay and the way out
 * and sets bol1. From then on deathIcon animates the icon chosen by temporal, drawn once in start.
 */
#include "game/run/hud_controller.hpp"

#include "engine/base/random.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/ui/text.hpp"
#include "game/run/bajar.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/start_signal.hpp"

namespace varkun {

namespace {

constexpr const char* kPrompt = "Salta para empezar";
constexpr std::int32_t kBlinkFrames = 25;
constexpr double kShadowDelay = 3.0;
constexpr vk::Vec3 kGoBackShown{17.0f, -9.0f, 0.0f};
constexpr std::int32_t kIconStep = 25;  // frames each picture of a death icon lasts

}  // namespace

// Adds one zero for each limit the distance does not exceed: 42 passes only 9, so six zeros give
// 00000042, and 0 gets seven for 00000000.
std::string leadingZeros(std::int32_t distance) {
    std::string zeros;
    for (std::int32_t limit : {9, 99, 999, 9999, 99999, 999999, 9999999})
        if (distance <= limit) zeros += '0';
    return zeros;
}

void HUDController::fields(vk::FieldVisitor& v) {
    v("temporal", temporal);
    v("iconCont", iconCont);
    v("deathicon", deathicon);
    v("icon1", icon1);
    v("icon2", icon2);
    v("icon3", icon3);
    v("icon4", icon4);
    v("icon5", icon5);
    v("icon6", icon6);
    v("icon7", icon7);
    v("icon8", icon8);
    v("icon9", icon9);
    v("icon10", icon10);
    v("bol1", bol1);
    v("cont", cont);
    v("startGame", startGame);
    v("distanceBar", distanceBar);
    v("jumpToStart", jumpToStart);
    v("varkun", varkun);
    v("GoBack", GoBack);
    v("distanceValor", distanceValor);
    v("distanceMessage", distanceMessage);
    v("sombra", sombra);
}

void HUDController::start() {
    temporal = random().range(1, 40);
    // find returns an object reference, so its id is rewrapped as a text reference.
    distanceBar = vk::TextRef{find("distance bar").id};
    jumpToStart = vk::TextRef{find("jumpToStart").id};
    varkun = find("varkun");
}

void HUDController::update() {
    if (startGame) {
        // Asked again on every frame out of play; only the first call does anything.
        if (run::worldStandsStill(*this, varkun))
            invoke("ShadowDown", kShadowDelay);
        else
            ++distanceValor;
    } else {
        // startGame is set inside this step, so the distance starts counting on the following
        // frame.
        titleStep();
    }
    showDistance();
    if (bol1) deathIcon();
}

void HUDController::titleStep() {
    ++cont;
    if (vk::Text* prompt = text(jumpToStart)) {
        // The longer period is tested first because its multiples are also multiples of 25: the
        // prompt clears at 25, returns at 50 and clears at 75.
        if (cont % (2 * kBlinkFrames) == 0)
            prompt->setText(kPrompt);
        else if (cont % kBlinkFrames == 0)
            prompt->setText("");
    }
    if (run::startSignal(*this, varkun)) {
        startGame = true;
        removeText(jumpToStart);
    }
}

void HUDController::showDistance() {
    distanceMessage = leadingZeros(distanceValor);
    if (vk::Text* bar = text(distanceBar)) bar->setText(distanceMessage + std::to_string(distanceValor));
}

void HUDController::ShadowDown() {
    // update goes on asking for this after it has run, so bol1 turns later calls away.
    if (bol1) return;
    if (Bajar* b = behaviourOf<Bajar>(sombra)) b->irAbajo();
    if (vk::Object* way = get(GoBack)) way->setPosition(kGoBackShown);
    bol1 = true;
}

void HUDController::deathIcon() {
    // Six deaths in 39 bring an icon; the rest leave it hidden.
    if (temporal < 1 || temporal > 6) return;
    vk::Object* o = get(deathicon);
    vk::Sprite* icon = o ? o->sprite.get() : nullptr;
    if (!icon) return;
    icon->setVisible(true);
    // Sets the picture only on the frame where iconCont reaches the mark; it then stays until the
    // next mark.
    const auto showAt = [&](std::int32_t at, const vk::SpriteRef& picture) {
        if (iconCont == at) icon->setPicture(picture.name);
    };
    // Counts from 0 to the last frame of the cycle and wraps: two pictures give 0 to 49, with
    // changes at 0 and 25.
    const auto advance = [&](std::int32_t pictures) {
        iconCont = iconCont >= pictures * kIconStep - 1 ? 0 : iconCont + 1;
    };
    const vk::SpriteRef* all[] = {&icon1, &icon2, &icon3, &icon4, &icon5,
                                  &icon6, &icon7, &icon8, &icon9, &icon10};
    switch (temporal) {
        case 1:  // two pictures, alternating
            showAt(0, icon6);
            showAt(kIconStep, icon8);
            advance(2);
            break;
        case 2:  // all ten forwards
            for (int i = 0; i < 10; ++i) showAt(i * kIconStep, *all[i]);
            advance(10);
            break;
        case 3:  // all ten backwards
            // The marks still rise while the index falls: icon10 at 0, icon9 at 25, and icon1 at
            // 225.
            for (int i = 0; i < 10; ++i) showAt(i * kIconStep, *all[9 - i]);
            advance(10);
            break;
        // Needs no counter, so iconCont is left alone.
        case 4:  // one still picture
            icon->setPicture(icon5.name);
            break;
        case 5:
            icon->setPicture(icon10.name);
            break;
        default:  // 6: two pictures, alternating
            showAt(0, icon9);
            showAt(kIconStep, icon10);
            advance(2);
            break;
    }
}

vk::MethodTable HUDController::methods() {
    return {
        {"ShadowDown", vk::method<&HUDController::ShadowDown>()},
    };
}

}  // namespace varkun
