#pragma once
// The menu scenes' behaviours. Each one registers its name and callable methods at the end of its
// own file; registerMenuBehaviours() calls them all.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerMenuBehaviours(vk::BehaviourRegistry& registry);

void registerResetAll(vk::BehaviourRegistry& registry);

// Character select, unlock gates and the way back.
void registerValuesController(vk::BehaviourRegistry& registry);
void registerDestroyIfLock(vk::BehaviourRegistry& registry);
void registerDestroyIfUnlock(vk::BehaviourRegistry& registry);
void registerSelectedSkinMarker(vk::BehaviourRegistry& registry);

// Statistics and its reset.
void registerEstadisticasController(vk::BehaviourRegistry& registry);
void registerConfirmReset(vk::BehaviourRegistry& registry);

// The gallery shop.
void registerVorlaController(vk::BehaviourRegistry& registry);
void registerPressSound(vk::BehaviourRegistry& registry);

// The code screen.
void registerSecretButtonController(vk::BehaviourRegistry& registry);
void registerActiveSecret(vk::BehaviourRegistry& registry);
void registerSecretController(vk::BehaviourRegistry& registry);

// The intro story.
void registerIntroScript(vk::BehaviourRegistry& registry);
void registerIntroShortcut(vk::BehaviourRegistry& registry);
void registerPressedLook(vk::BehaviourRegistry& registry);

}  // namespace varkun
