/*
 * Once timer is at least 2, resets it and places one wototo at x 20, at a random height between
 * -15 and 10.
 */
#include "game/hazards/wototo_spawner.hpp"

#include "engine/base/random.hpp"

namespace varkun {

namespace {
constexpr float kEvery = 2.0f;
constexpr float kEnterX = 20.0f;
constexpr float kLowest = -15.0f, kHighest = 10.0f;
}  // namespace

void wototoSpawner::update() {
    if (timer < kEvery) return;
    timer = 0.0f;
    instantiate(wototoPrefab, {kEnterX, random().range(kLowest, kHighest), 0.0f}, 0.0f);
}

}  // namespace varkun
