/*
 * Fills the death overlay's texts once, when the HUDController's bol1 is set, then keeps the
 * new-record line blinking. start() has to copy the old record before
 * VarkunController::GrabarMates() stores a higher one, because update() measures the run against
 * that copy.
 */
#include "game/run/run_summary.hpp"

#include <algorithm>
#include <string>

#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/menus/progress_keys.hpp"
#include "game/run/hud_controller.hpp"

namespace varkun {

namespace {
constexpr std::int32_t kBlinkFrames = 20;
}

void runSummary::fields(vk::FieldVisitor& v) {
    v("hud", hud);
    v("distanceText", distanceText);
    v("recordText", recordText);
    v("newRecordText", newRecordText);
    v("newRecordSound", newRecordSound);
    v("recordBefore", recordBefore);
    v("shown", shown);
    v("beaten", beaten);
    v("blink", blink);
}

void runSummary::start() {
    // Read before the run's commit can raise it.
    recordBefore = store().get(progress::kRecord);
}

void runSummary::update() {
    const HUDController* h = behaviourOf<HUDController>(hud);
    if (!h || !h->bol1) return;
    if (!shown) {
        shown = true;
        const std::int32_t distance = h->distanceValor;
        // Strict, so equalling the record doesn't beat it: 1000 against 1000 shows 1000 and never
        // blinks.
        beaten = distance > recordBefore;
        if (vk::Text* t = text(distanceText)) t->setText("Distancia: " + std::to_string(distance));
        if (vk::Text* t = text(recordText))
            t->setText("Récord: " + std::to_string(std::max(distance, recordBefore)));
        if (beaten && !newRecordSound.name.empty()) playClip(newRecordSound);
    }
    if (!beaten) return;
    if (vk::Text* t = text(newRecordText)) t->setText(blink < kBlinkFrames ? "¡Nuevo récord!" : "");
    // Runs through 0 to 39: the text shows for 20 updates, then is empty for 20.
    blink = (blink + 1) % (2 * kBlinkFrames);
}

}  // namespace varkun
