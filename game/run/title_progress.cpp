/*
 * Writes the saved record and coin count into the title's two texts in start() alone, so later
 * changes in the store don't show until it runs again.
 */
#include "game/run/title_progress.hpp"

#include <string>

#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void titleProgress::fields(vk::FieldVisitor& v) {
    v("recordText", recordText);
    v("coinsText", coinsText);
}

void titleProgress::start() {
    if (vk::Text* t = text(recordText))
        t->setText("Récord: " + std::to_string(store().get(progress::kRecord)));
    if (vk::Text* t = text(coinsText)) t->setText(std::to_string(store().get(progress::kCoinSaved)));
}

}  // namespace varkun
