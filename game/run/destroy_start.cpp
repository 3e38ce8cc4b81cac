#include "game/run/destroy_start.hpp"

#include "game/director/problem_spawner.hpp"

namespace varkun {

void Destroystart::update() {
    // Same frame as the director's start or the next, depending on which runs first.
    const problemSpawner* director = behaviourOf<problemSpawner>(scripter);
    if (director && director->startGame) destroy();
}

}  // namespace varkun
