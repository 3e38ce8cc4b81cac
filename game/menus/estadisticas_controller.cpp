/*
 * Builds each line from a label, the saved total under one progress key and an optional ending.
 * Nothing refreshes the lines later, so a total that changes while the screen is open shows only
 * when the scene opens again.
 */
#include "game/menus/estadisticas_controller.hpp"

#include <string>
#include <string_view>

#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void estadisticasController::fields(vk::FieldVisitor& v) {
    v("t1", t1);
    v("t2", t2);
    v("t3", t3);
    v("t4", t4);
}

void estadisticasController::start() {
    const auto line = [this](vk::TextRef ref, std::string_view label, std::string_view key,
                             std::string_view after = "") {
        vk::Text* t = text(ref);
        // A reference without a text skips its own line only; the others are still written.
        if (!t) return;
        t->setText(std::string(label) + std::to_string(store().get(key)) + std::string(after));
    };
    line(t1, "Record  actual: ", progress::kRecord);
    line(t2, "Mates  degustados: ", progress::kMatesDegustados);
    line(t3, "Muertes  totales: ", progress::kMuertesTotales);
    // Nine secrets can be found in ordinary play; the tester's shortcut shows 10 over it.
    line(t4, "Secretos  encontrados: ", progress::kSecretosEncontrados, "/9");
}

}  // namespace varkun
