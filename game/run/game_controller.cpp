/*
 * Scrolls the background and runs the title menu. BGVelocity holds the layers still at 0 until the
 * start signal sets it to 1, and update stops moving them when the world stands still. A button
 * plays its sound and schedules one of the select methods by name, and that method loads the scene
 * after the delay.
 */
#include "game/run/game_controller.hpp"

#include "engine/base/random.hpp"
#include "engine/sound/sound_source.hpp"
#include "engine/ui/image.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/start_signal.hpp"

namespace varkun {

namespace {

// Texture widths each layer moves per frame at full speed are k / 37: the far sky barely drifts,
// the near rock goes fastest.
constexpr float kBG = 0.01f;
constexpr float kGround = 0.1f;
constexpr float kColum1 = 0.04f;
constexpr float kColum2 = 0.025f;
constexpr float kDivisor = 37.0f;

constexpr double kLoadDelay = 1.0;

}  // namespace

void GameController::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("infernoBG", infernoBG);
    v("infernoGround", infernoGround);
    v("infernoColum1", infernoColum1);
    v("infernoColum2", infernoColum2);
    v("BGVelocity", BGVelocity);
    v("HUD3", HUD3);
    v("HUD4", HUD4);
    v("wellDone", wellDone);
    v("rand", rand);
    v("flagSelect", flagSelect);
    v("reproducted", reproducted);
}

void GameController::update() {
    // Changed only from 0, so another value set through fields is kept and scrolls without waiting
    // for the signal.
    if (BGVelocity == 0 && run::startSignal(*this, varkun)) BGVelocity = 1;
    // Once the character is out of play the background stays where it stopped.
    if (run::worldStandsStill(*this, varkun)) return;
    scroll(infernoBG, kBG);
    scroll(infernoGround, kGround);
    scroll(infernoColum1, kColum1);
    scroll(infernoColum2, kColum2);
}

void GameController::scroll(vk::ObjectRef layer, float k) {
    vk::Image* img = image(layer);
    if (!img) return;
    // With BGVelocity 1 and kGround 0.1 the step is 0.1 / 37, about 0.0027, so the ground takes
    // 370 frames to move one texture width.
    float step = static_cast<float>(BGVelocity) * k;
    step /= kDivisor;
    img->setRect(vk::TextureRect{img->rect.x + step, 0.0f, 1.0f, 1.0f});
}

// The four ordinary buttons share flagSelect, so only the first press among them sounds. The flag
// does not hold back the load, which the caller schedules either way.
void GameController::menuSound() {
    if (flagSelect) return;
    flagSelect = true;
    rand = random().range(1, 4);
    vk::SoundSource* s = sound();
    if (!s) return;
    // A draw of 3 picks HUD4; the other draws pick HUD3.
    s->clip = rand == 3 ? HUD4 : HUD3;
    s->play();
}

void GameController::button1F() {
    menuSound();
    // The name must match an entry in methods(), or the delayed call has nothing to run.
    invoke("selectPersonaje", kLoadDelay);
}

void GameController::button2F() {
    menuSound();
    invoke("selectVorla", kLoadDelay);
}

void GameController::button3F() {
    menuSound();
    invoke("selectEstadisticas", kLoadDelay);
}

void GameController::button4F() {
    menuSound();
    invoke("selectKreditos", kLoadDelay);
}

// Keeps its own flag, apart from flagSelect, and here it guards the load as well as the sound: a
// second press does nothing.
void GameController::button5F() {
    if (reproducted) return;
    reproducted = true;
    playClip(wellDone);
    invoke("selectSecreto", kLoadDelay);
}

void GameController::selectPersonaje() {
    loadScene("personaje");
}
void GameController::selectVorla() {
    loadScene("vorla");
}
void GameController::selectEstadisticas() {
    loadScene("estadisticas");
}
void GameController::selectKreditos() {
    loadScene("kreditos");
}
void GameController::selectSecreto() {
    loadScene("Secreto");
}

vk::MethodTable GameController::methods() {
    using G = GameController;
    return {
        {"button1F", vk::method<&G::button1F>()},
        {"button2F", vk::method<&G::button2F>()},
        {"button3F", vk::method<&G::button3F>()},
        {"button4F", vk::method<&G::button4F>()},
        {"button5F", vk::method<&G::button5F>()},
        {"selectPersonaje", vk::method<&G::selectPersonaje>()},
        {"selectVorla", vk::method<&G::selectVorla>()},
        {"selectEstadisticas", vk::method<&G::selectEstadisticas>()},
        {"selectKreditos", vk::method<&G::selectKreditos>()},
        {"selectSecreto", vk::method<&G::selectSecreto>()},
    };
}

}  // namespace varkun
