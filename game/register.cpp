#include "game/register.hpp"

#include "game/audio/register_audio.hpp"
#include "game/director/register_director.hpp"
#include "game/hazards/register_hazards.hpp"
#include "game/menus/register_menus.hpp"
#include "game/run/register_run.hpp"

namespace varkun {

// One line per subsystem; each lists its own behaviours.
void registerGameBehaviours(vk::BehaviourRegistry& registry) {
    registerRunBehaviours(registry);
    registerDirectorBehaviours(registry);
    registerHazardBehaviours(registry);
    registerMenuBehaviours(registry);
    registerAudioBehaviours(registry);
}

}  // namespace varkun
