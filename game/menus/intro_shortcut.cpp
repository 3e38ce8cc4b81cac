/*
 * Watches introScript from outside, reading its cont each frame: reaching stage 10 saves
 * historiaVista, and an arrow key is passed on as NextImage(), under the same minimum of frames as
 * a tap. The leave control is judged only in start(), so after a first full viewing it appears the
 * next time the scene opens.
 */
#include "game/menus/intro_shortcut.hpp"

#include "engine/input/input.hpp"
#include "engine/store/store.hpp"
#include "game/menus/intro_script.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

namespace {
// Has to stay one above kLastTimedStage in introScript.
constexpr std::int32_t kLastStage = 10;  // the line that waits for the player
}

void introShortcut::fields(vk::FieldVisitor& v) {
    v("story", story);
    v("leave", leave);
}

void introShortcut::start() {
    if (store().get(progress::kHistoriaVista) != 1) destroy(leave);
}

void introShortcut::update() {
    introScript* s = behaviourOf<introScript>(story);
    if (!s) return;
    // Checking the saved value first avoids writing it again on every frame of the last stage.
    if (s->cont >= kLastStage && store().get(progress::kHistoriaVista) != 1)
        store().set(progress::kHistoriaVista, 1);
    const vk::InputSnapshot& in = input();
    for (vk::Key k : {vk::Key::Up, vk::Key::Down, vk::Key::Left, vk::Key::Right})
        if (in.keyDown(k)) {
            sendMessage(story, "NextImage");
            break;
        }
}

void introShortcut::Leave() {
    loadScene("juego");
}

vk::MethodTable introShortcut::methods() {
    return {
        {"Leave", vk::method<&introShortcut::Leave>()},
    };
}

}  // namespace varkun
