#include "game/run/mates_icon_controller.hpp"

#include "game/run/global_info_controller.hpp"

namespace varkun {

void MatesIconController::start() {
    GlobalInfo = find("GlobalInfo");
}

void MatesIconController::update() {
    const GlobalInfoController* info = behaviourOf<GlobalInfoController>(GlobalInfo);
    if (info && Choosen != info->skinSelected) destroy();
}

}  // namespace varkun

// Registration: no callable methods.
#include "engine/core/registry.hpp"
#include "game/run/register_run.hpp"

namespace varkun {

void registerMatesIconController(vk::BehaviourRegistry& registry) {
    registry.add<MatesIconController>("MatesIconController");
}

}  // namespace varkun
