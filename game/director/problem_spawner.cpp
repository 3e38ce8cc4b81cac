/*
 * Spawns a run's pieces and collectibles frame by frame. Once the run has started, update() rolls
 * for collectibles, picks a numbered pattern when timer is 0, counts the frame and places what the
 * pattern lists for it. When the pattern ends, timer goes back to 0 and the next update picks
 * again. The draws all come from random(), so their number and order affect what the rest of the
 * run draws. A death stops the rolls, the timer and the placements, and starts one sound if there
 * is a source for it.
 */
#include "game/director/problem_spawner.hpp"

#include <cmath>
#include <utility>

#include "engine/core/game.hpp"
#include "engine/input/input.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/game_options.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {
// A large roll can fire once this many frames have passed since the start or the last one.
constexpr std::int32_t kLargeRollCooldown = 400;
}  // namespace

// Gives the visitor each listed field under its name. The names are separate strings, so renaming
// a member leaves its key as it was. patterns_ is not among them; start() looks it up.
void problemSpawner::fields(vk::FieldVisitor& v) {
    v("startGame", startGame);
    v("matesCoach", matesCoach);
    v("randomDeath", randomDeath);
    v("deathSound", deathSound);
    v("randomProblem", randomProblem);
    v("randomPosition", randomPosition);
    v("randomPosition2", randomPosition2);
    v("timer", timer);
    v("fan1", fan1);
    v("fan2", fan2);
    v("fan3", fan3);
    v("fan4", fan4);
    v("fan5", fan5);
    v("platformPrefab", platformPrefab);
    v("cadrumPrefab", cadrumPrefab);
    v("quessaPrefab", quessaPrefab);
    v("draviaPrefab", draviaPrefab);
    v("wototoPrefab", wototoPrefab);
    v("pelzarPrefab", pelzarPrefab);
    v("gundraPrefab", gundraPrefab);
    v("briselPrefab", briselPrefab);
    v("holtarPrefab", holtarPrefab);
    v("matePrefab", matePrefab);
    v("platformLargePrefab", platformLargePrefab);
    v("varkun", varkun);
    v("randomMates", randomMates);
    v("rotation", rotation);
    v("rotationW", rotationW);
    v("cadrumPosition", cadrumPosition);
    v("quessaPosition", quessaPosition);
    v("draviaPosition", draviaPosition);
    v("pelzarPosition", pelzarPosition);
    v("gundraPosition", gundraPosition);
    v("briselPosition", briselPosition);
    v("platformLargePosition", platformLargePosition);
    v("platformLargePosition1", platformLargePosition1);
    v("platformLargePosition2", platformLargePosition2);
    v("platformLargePosition3", platformLargePosition3);
    v("wototoPositionLow", wototoPositionLow);
    v("wototoPositionMidLow", wototoPositionMidLow);
    v("wototoPositionMid", wototoPositionMid);
    v("wototoPositionMidHigh", wototoPositionMidHigh);
    v("wototoPositionHigh", wototoPositionHigh);
    v("wototoPositionHighS", wototoPositionHighS);
    v("holtarPositionLow", holtarPositionLow);
    v("holtarPositionMidLow", holtarPositionMidLow);
    v("holtarPositionMid", holtarPositionMid);
    v("holtarPositionMidHigh", holtarPositionMidHigh);
    v("holtarPositionHigh", holtarPositionHigh);
    v("holtarPositionHighS", holtarPositionHighS);
}

void problemSpawner::start() {
    varkun = find("varkun");
    // Null if the lookup gives nothing or a table of another type; patternStep() then places
    // nothing.
    patterns_ = dynamic_cast<const PatternTable*>(textTable(PatternTable::kPath));
}

void problemSpawner::update() {
    // May be null: the run then starts by key only, and the player counts as not dead.
    const VarkunController* player = run::varkunOf(*this, varkun);
    if (!startGame) {
        // The run's first step is the next frame.
        if (input().keyHeld(vk::Key::Up) || (player && player->localStart)) startGame = true;
        return;
    }
    const bool dead = player && player->isDie;
    if (!dead) rollCollectible();
    // The call sets deathSound, so the later frames of a death do not play the sound again.
    if (dead && !deathSound) playDeathSting();
    // Picked before timer moves on, so the first frame of a new pattern is 1.
    if (timer == 0) pickPattern();
    if (!dead) ++timer;
    // A pattern's first 200 frames are quiet; after a death nothing more is placed.
    if (dead || timer < PatternTable::kFirstFrame) return;
    patternStep();
}

// One draw serves both rolls: 1 to 8 place a collectible, 3 for example at y = -1 - 3 = -4, and
// largeRoll() acts on 10 to 18. The ranges do not overlap, so one frame never does both. The large
// roll waits until matesCoach has reached 401.
void problemSpawner::rollCollectible() {
    randomMates = random().range(1, 500);
    ++matesCoach;
    if (randomMates >= 1 && randomMates <= 8)
        place(matePrefab, {24.0f, -1.0f - static_cast<float>(randomMates), 0.0f});
    if (matesCoach > kLargeRollCooldown) largeRoll();
}

// A listed value places its group and restarts the cooldown. Any other leaves matesCoach above the
// limit, so the next live frame tries again with a new draw.
void problemSpawner::largeRoll() {
    switch (randomMates) {
        case 10:
            place(platformLargePrefab, platformLargePosition);
            break;
        case 11:
        case 12:
            place(platformLargePrefab, platformLargePosition);
            // Eight collectibles in a row, at x = 33, 35 and so on up to 47. These values are
            // exact in float, so the last one is not missed.
            for (float x = 33.0f; x <= 47.0f; x += 2.0f) place(matePrefab, {x, -1.6f, 0.0f});
            if (randomMates == 12) place(platformLargePrefab, {50.0f, 5.0f, 0.0f});
            break;
        case 13:
        case 16:
            platformGroup(-5.0f, -4.6f);
            break;
        case 14:
        case 17:
            platformGroup(-2.0f, -1.6f);
            break;
        case 15:
        case 18:
            // Not 0.4 above the group like the lower two.
            platformGroup(0.0f, 0.37f);
            break;
        default:
            return;  // leaves the cooldown counting
    }
    matesCoach = 0;
}

// Three small platforms 1.2 apart and a collectible just over the middle one.
void problemSpawner::platformGroup(float y, float mateY) {
    place(platformPrefab, {24.0f, y, 0.0f});
    place(platformPrefab, {22.8f, y, 0.0f});
    place(platformPrefab, {25.2f, y, 0.0f});
    place(matePrefab, {24.2f, mateY, 0.0f});
}

void problemSpawner::playDeathSting() {
    // Set before the check for a sound source, as is the draw below, so a missing source changes
    // neither the flag nor the random sequence.
    deathSound = true;
    randomDeath = random().range(1, 6);
    const vk::ClipRef* stings[] = {&fan1, &fan2, &fan3, &fan4, &fan5};
    vk::SoundSource* source = sound();
    if (!source) return;
    // Needs a draw from 1 to 5: 1 takes index 0, fan1, and 5 takes index 4, fan5. The upper bound
    // given to range() is therefore one past the last sting.
    source->clip = *stings[randomDeath - 1];
    source->play();
}

void problemSpawner::pickPattern() {
    randomProblem = random().range(1, 101);
    // Level design and tests force one pattern; the draw above still happens so that the rest of
    // the run draws as it would.
    if (const auto forced = gameOptions<GameOptions>().pattern) randomProblem = *forced;
    // Two heights drawn once per pick and kept for the whole pattern: Wp1 and Hp1 share
    // randomPosition, Wp2 and Hp2 share randomPosition2. If randomPosition is 4, each Wp1 of the
    // pattern comes at height 4.
    randomPosition = random().range(1, 7);
    randomPosition2 = random().range(1, 7);
}

void problemSpawner::patternStep() {
    // With no table, or no pattern of that number, nothing is placed and timer keeps counting.
    const Pattern* pattern = patterns_ ? patterns_->pattern(randomProblem) : nullptr;
    if (!pattern) return;
    if (const auto* placements = pattern->at(timer))
        for (const Placement& p : *placements) place(p);
    // Tested after placing, so what the end frame lists still appears. The test is for equality
    // and this method first runs at kFirstFrame, so a pattern's end must not lie before that
    // frame.
    if (timer == pattern->end) timer = 0;
}

// Wototo and Holtar are placed by a height number, the rest by a position: the piece's own unless
// the spot gives another.
void problemSpawner::place(const Placement& p) {
    if (p.piece == Piece::Wototo || p.piece == Piece::Holtar) {
        // Spot::Height keeps this number; the three height spots below replace it.
        std::int32_t height = p.height;
        // Drawn for each placement, so two Wr codes on the same frame can differ.
        if (p.spot == Spot::DrawnHeight) height = random().range(1, 7);
        if (p.spot == Spot::FirstHeight) height = randomPosition;
        if (p.spot == Spot::SecondHeight) height = randomPosition2;
        if (p.piece == Piece::Wototo)
            RandomPositionWototo(height);
        else
            RandomPositionHoltar(height);
        return;
    }
    // The piece's template and its own fixed position.
    const auto [templ, home] = [&]() -> std::pair<const vk::TemplateRef*, const vk::Vec3*> {
        switch (p.piece) {
            case Piece::Cadrum:
                return {&cadrumPrefab, &cadrumPosition};
            case Piece::Quessa:
                return {&quessaPrefab, &quessaPosition};
            case Piece::Dravia:
                return {&draviaPrefab, &draviaPosition};
            case Piece::Pelzar:
                return {&pelzarPrefab, &pelzarPosition};
            case Piece::Gundra:
                return {&gundraPrefab, &gundraPosition};
            case Piece::Brisel:
                return {&briselPrefab, &briselPosition};
            case Piece::PlatformLarge:
                return {&platformLargePrefab, &platformLargePosition};
            default:
                return {&matePrefab, nullptr};  // a collectible always has its point
        }
    }();
    // Spot::Home matches no case below and so keeps the piece's own position.
    vk::Vec3 at = home ? *home : vk::Vec3{};
    switch (p.spot) {
        case Spot::Point:
            at = {p.point.x, p.point.y, 0.0f};
            break;
        case Spot::Large1:
            at = platformLargePosition1;
            break;
        case Spot::Large2:
            at = platformLargePosition2;
            break;
        case Spot::Large3:
            at = platformLargePosition3;
            break;
        case Spot::LargeRaised:
            // Only y changes: with the platform's own y at -4, the raised one is at 2.
            at = {platformLargePosition.x, platformLargePosition.y + 6.0f, platformLargePosition.z};
            break;
        default:
            break;
    }
    place(*templ, at);
}

// Pieces, platforms and collectibles all pass through here, so they share one angle.
void problemSpawner::place(const vk::TemplateRef& templ, vk::Vec3 position) {
    instantiate(templ, position, placementAngle());
}

// Heights 1 to 6 pick wototoPositionLow to wototoPositionHighS at index height - 1; any other
// number places nothing.
void problemSpawner::RandomPositionWototo(std::int32_t height) {
    const vk::Vec3* heights[] = {&wototoPositionLow,     &wototoPositionMidLow, &wototoPositionMid,
                                 &wototoPositionMidHigh, &wototoPositionHigh,   &wototoPositionHighS};
    if (height >= 1 && height <= 6) place(wototoPrefab, *heights[height - 1]);
}

// The same rule with Holtar's own six positions: 4 takes index 3, holtarPositionMidHigh.
void problemSpawner::RandomPositionHoltar(std::int32_t height) {
    const vk::Vec3* heights[] = {&holtarPositionLow,     &holtarPositionMidLow, &holtarPositionMid,
                                 &holtarPositionMidHigh, &holtarPositionHigh,   &holtarPositionHighS};
    if (height >= 1 && height <= 6) place(holtarPrefab, *heights[height - 1]);
}

// The turn about the screen's axis that the four components describe; the all-zero rotation of
// the placements gives none.
float problemSpawner::placementAngle() const {
    // A quaternion holds the sine and cosine of half the angle, hence the doubling. With z = 1 and
    // w = 0, atan2 gives a quarter turn, which doubles to 180 degrees.
    return static_cast<float>(2.0 * std::atan2(rotation.z, rotationW) * 180.0 / 3.14159265358979323846);
}

}  // namespace varkun
