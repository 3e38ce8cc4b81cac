#pragma once
// The run scene's behaviours. Each one registers its name and callable methods at the end of its
// own file; registerRunBehaviours() calls them all.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerRunBehaviours(vk::BehaviourRegistry& registry);

void registerVarkunController(vk::BehaviourRegistry& registry);
void registerGlobalInfoController(vk::BehaviourRegistry& registry);
void registerChaseY(vk::BehaviourRegistry& registry);

// Scene flow, background and HUD.
void registerGameController(vk::BehaviourRegistry& registry);
void registerDestroystart(vk::BehaviourRegistry& registry);
void registerHUDController(vk::BehaviourRegistry& registry);
void registerBajar(vk::BehaviourRegistry& registry);
void registerHuDStartScript(vk::BehaviourRegistry& registry);
void registerMatesIconController(vk::BehaviourRegistry& registry);

// A new player's first minute: the saved skin from the first frame, the title's progress line,
// the controls taught, the death overlay's account of the run.
void registerSkinFromStore(vk::BehaviourRegistry& registry);
void registerTitleProgress(vk::BehaviourRegistry& registry);
void registerControlsCoach(vk::BehaviourRegistry& registry);
void registerRunSummary(vk::BehaviourRegistry& registry);

}  // namespace varkun
