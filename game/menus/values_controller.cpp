/*
 * Turns named button calls into a skin choice. Each wrapper pairs a skin number with its clip and
 * hands both to select, which compares the number with the holder's current skin, plays the clip
 * and has the holder store it. The holder is looked up in start, and without it a choice does
 * nothing.
 */
#include "game/menus/values_controller.hpp"

#include "engine/sound/sound_source.hpp"
#include "game/run/global_info_controller.hpp"

namespace varkun {

namespace {

// Stored as they stand, so renumbering would make an existing save pick another skin.
enum Skin : int { kVarkun = 0, kOzzrek = 1, kTulvane = 2, kBrisel = 3, kJurrik = 4 };

}  // namespace

void ValuesController::fields(vk::FieldVisitor& v) {
    v("selectVarkun", selectVarkun);
    v("selectOzzrek", selectOzzrek);
    v("selectTulvane", selectTulvane);
    v("selectBrisel", selectBrisel);
    v("selectJurrik", selectJurrik);
    v("HUDsound", HUDsound);
    v("GlobalInfo", GlobalInfo);
    v("b1", b1);
    v("b2", b2);
    v("b3", b3);
    v("b4", b4);
}

void ValuesController::start() {
    GlobalInfo = find("GlobalInfo");
}

void ValuesController::SelectVarkun() {
    select(kVarkun, selectVarkun);
}
void ValuesController::SelectOzzrek() {
    select(kOzzrek, selectOzzrek);
}
void ValuesController::SelectTulvane() {
    select(kTulvane, selectTulvane);
}
void ValuesController::SelectBrisel() {
    select(kBrisel, selectBrisel);
}
void ValuesController::SelectJurrik() {
    select(kJurrik, selectJurrik);
}

// Choosing the skin already worn is silent and writes nothing.
void ValuesController::select(int skin, const vk::ClipRef& clip) {
    auto* holder = behaviourOf<GlobalInfoController>(GlobalInfo);
    if (!holder) return;
    // skinSelected follows the store only at the holder's next update, so a repeated press before
    // that still gets through and plays again.
    if (holder->skinSelected == skin) return;
    playClip(clip);
    holder->SelectSkin(skin);
}

// The back sound starts here and carries over into the run scene.
void ValuesController::GoBack() {
    playClip(HUDsound);
    loadScene("juego");
}

void ValuesController::playClip(const vk::ClipRef& clip) const {
    vk::SoundSource* s = sound();
    if (!s) return;
    // The clip has to be in place before play, as one source serves the choices and the back
    // sound.
    s->clip = clip;
    s->play();
}

vk::MethodTable ValuesController::methods() {
    using V = ValuesController;
    return {
        {"SelectVarkun", vk::method<&V::SelectVarkun>()},   {"SelectOzzrek", vk::method<&V::SelectOzzrek>()},
        {"SelectTulvane", vk::method<&V::SelectTulvane>()}, {"SelectBrisel", vk::method<&V::SelectBrisel>()},
        {"SelectJurrik", vk::method<&V::SelectJurrik>()},   {"GoBack", vk::method<&V::GoBack>()},
    };
}

}  // namespace varkun
