/*
 * Shows the stored progress as medals and a counter, and checks the code entered on the buttons.
 * Each update first reveals medals and writes the counter, then reads the buttons from the store
 * and asks secrets::match(). Because the code comes last, a secret found in one frame changes the
 * counter and medals in the next. Medals are only ever switched on here, never off.
 */
#include "game/menus/active_secret.hpp"

#include <string>

#include "engine/core/object.hpp"
#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"
#include "game/menus/secret_codes.hpp"

namespace varkun {

namespace {

// Exactly 1 counts as set, while foundSecret() takes any value but 0 as already found.
bool isSet(const vk::Store& s, std::string_view key) {
    return s.get(key) == 1;
}

// The fourth medal: nearly everything found and a long run behind it.
bool allRounder(const vk::Store& s) {
    // Both are needed: 9 or more secrets and a record of at least 15000.
    return s.get(progress::kSecretosEncontrados) > 8 && s.get(progress::kRecord) > 14999;
}

}  // namespace

void activeSecret::fields(vk::FieldVisitor& v) {
    v("medalla1", medalla1);
    v("medalla2", medalla2);
    v("medalla3", medalla3);
    v("medalla4", medalla4);
    v("secretosText", secretosText);
}

void activeSecret::start() {
    const vk::Store& s = store();
    if (isSet(s, progress::kCombMain)) showMedal(medalla1);
    if (isSet(s, progress::kCombmono)) showMedal(medalla2);
    if (isSet(s, progress::kCombEscalera)) showMedal(medalla3);
    if (allRounder(s)) showMedal(medalla4);
}

void activeSecret::update() {
    vk::Store& s = store();
    if (isSet(s, progress::kCombMain)) showMedal(medalla1);
    if (isSet(s, progress::kCombmono)) showMedal(medalla2);
    if (isSet(s, progress::kCombEscalera)) showMedal(medalla3);
    if (allRounder(s)) showMedal(medalla4);

    if (vk::Text* counter = text(secretosText))
        counter->setText("Secretos: " + std::to_string(s.get(progress::kSecretosEncontrados)) + "/9");

    // A second way to the third medal: six secrets are enough, even without its own combination.
    if (s.get(progress::kSecretosEncontrados) > 5) showMedal(medalla3);

    // Buttons are numbered from 1 and the array from 0, so button 1 fills entered[0].
    secrets::Code entered{};
    for (int n = 1; n <= progress::kCodeButtons; ++n)
        entered[static_cast<std::size_t>(n - 1)] = s.get(progress::idenKey(n));
    const secrets::SecretCode* found = secrets::match(entered);
    if (!found) {
        showMessage("");
        return;
    }
    showMessage(found->message);
    // A code with no key has nothing to record as found, so it goes to the unlock instead of the
    // count.
    if (found->key.empty())
        testerUnlock();
    else
        foundSecret(*found);
}

// A medal that is missing or has no sprite is passed over.
void activeSecret::showMedal(vk::ObjectRef medal) const {
    vk::Object* o = get(medal);
    if (o && o->sprite) o->sprite->setVisible(true);
}

// Goes to the text on this behaviour's own object, not to secretosText.
void activeSecret::showMessage(std::string_view message) const {
    if (vk::Text* own = object().text.get()) own->setText(std::string(message));
}

void activeSecret::foundSecret(const secrets::SecretCode& code) const {
    vk::Store& s = store();
    // The code still matches on later frames; this stored flag is what keeps one secret from being
    // counted again on each of them.
    if (s.get(code.key) != 0) return;
    progress::addSaturating(s, progress::kSecretosEncontrados, 1);
    s.set(code.key, 1);
}

// Repeated on every frame the code stands; writes that change nothing touch nothing.
void activeSecret::testerUnlock() const {
    // These values meet every medal test above: the three combination keys are 1, 10 secrets
    // exceed 8, and 50000 exceeds 14999.
    vk::Store& s = store();
    s.set(progress::kRecord, 50000);
    s.set(progress::kCoinSaved, 99999);
    s.set(progress::kMuertesTotales, 99);
    s.set(progress::kMatesDegustados, 99);
    s.set(progress::kCombmono, 1);
    s.set(progress::kCombEscalera, 1);
    s.set(progress::kSecretosEncontrados, 10);
    s.set(progress::kCombMain, 1);
    s.set(progress::kCombinacion, 1);
    s.set(progress::kCombEscaleradadavuelta, 1);
    s.set(progress::kCombrisa, 1);
    s.set(progress::kCombotro, 1);
    s.set(progress::kInterfaceRota, 1);
}

}  // namespace varkun
