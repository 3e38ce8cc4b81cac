/*
 * Places hazards in a fixed rotation, timed by a frame counter. update() waits for the character's
 * localStart, then counts the frames in which the world moves and cuts them into periods of gap
 * frames. Each period opens with placeFighter() and reaches placeBreather() at its midpoint. The
 * two keep separate cursors, fighter and breather, which wrap on their own, so the pairing of
 * fighter and breather shifts when an empty fighter is skipped.
 */
#include "game/hazards/hazard_parade.hpp"

#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {
constexpr int kFighters = 8;
constexpr int kBreathers = 4;
}  // namespace

void hazardParade::fields(vk::FieldVisitor& v) {
    v("incomingPelzar", incomingPelzar);
    v("incomingQuessa", incomingQuessa);
    v("incomingDravia", incomingDravia);
    v("incomingHoltar", incomingHoltar);
    v("incomingBrisel", incomingBrisel);
    v("incomingWototo", incomingWototo);
    v("incomingGundra", incomingGundra);
    v("cadrum", cadrum);
    v("platform", platform);
    v("platformLarge", platformLarge);
    v("mate", mate);
    v("bumper", bumper);
    // The minimum of 2 keeps the modulo in update() off zero and gap / 2 at 1 or more, so a
    // fighter and a breather never fall on the same frame.
    v("gap", gap, vk::atLeast(2));
    v("lead", lead, vk::atLeast(1));
    v("varkun", varkun);
    v("started", started);
    v("cont", cont);
    v("fighter", fighter);
    v("breather", breather);
}

void hazardParade::start() {
    varkun = run::findVarkun(*this);
}

void hazardParade::update() {
    const VarkunController* v = run::varkunOf(*this, varkun);
    if (!started) {
        started = v != nullptr && v->localStart;
        return;
    }
    // Checked before the count goes up, so frames in which the world stands still use up none of
    // the gap.
    if (run::worldStandsStill(v)) return;
    ++cont;
    if (cont < lead) return;
    // With the default 120 and 420, a fighter comes at cont 120, a breather at 330 and the next
    // fighter at 540.
    const std::int32_t phase = (cont - lead) % gap;
    if (phase == 0) placeFighter();
    if (phase == gap / 2) placeBreather();
}

// At the director's fixed place for each: the wototo and Holtar at their lowest height, where
// the character runs.
void hazardParade::placeFighter() {
    struct Act {
        const vk::TemplateRef* templ;
        float x, y;
    };
    const Act acts[kFighters] = {
        {&incomingPelzar, 10.0f, 7.5f},   {&incomingQuessa, 5.0f, 7.5f},     {&incomingDravia, 18.0f, 7.5f},
        {&incomingHoltar, -18.0f, -9.0f}, {&incomingBrisel, -12.0f, -11.0f}, {&incomingWototo, 18.0f, -9.0f},
        {&incomingGundra, 18.0f, 3.5f},   {&cadrum, 22.0f, -9.25f},
    };
    // The cursor moves on before the empty check, so a skipped entry is not tried again at once.
    // One full round is the limit: with all eight empty, nothing is placed.
    for (int tries = 0; tries < kFighters; ++tries) {
        const Act& a = acts[fighter];
        fighter = (fighter + 1) % kFighters;
        if (a.templ->name.empty()) continue;
        place(*a.templ, a.x, a.y);
        return;
    }
}

// Placements the director makes in its large rolls, and a bouncer over the low row.
void hazardParade::placeBreather() {
    switch (breather) {
        case 0:
            place(platform, 24.0f, -5.0f);
            place(platform, 22.8f, -5.0f);
            place(platform, 25.2f, -5.0f);
            place(mate, 24.2f, -4.6f);
            break;
        case 1:
            place(platformLarge, 40.0f, -2.0f);
            // Eight in a row from x 33 to 47, 0.4 above the platform's y.
            for (int i = 0; i < 8; ++i) place(mate, 33.0f + 2.0f * static_cast<float>(i), -1.6f);
            break;
        case 2:
            place(platform, 24.0f, -2.0f);
            place(platform, 22.8f, -2.0f);
            place(platform, 25.2f, -2.0f);
            place(mate, 24.2f, -1.6f);
            place(bumper, 30.0f, -1.0f);
            place(mate, 36.0f, 3.0f);
            break;
        default:
            // A falling diagonal, from (24, -2) down to (31, -9).
            for (int i = 0; i < 8; ++i)
                place(mate, 24.0f + static_cast<float>(i), -2.0f - static_cast<float>(i));
            break;
    }
    breather = (breather + 1) % kBreathers;
}

void hazardParade::place(const vk::TemplateRef& t, float x, float y) const {
    if (!t.name.empty()) instantiate(t, {x, y, 0.0f}, 0.0f);
}

}  // namespace varkun
