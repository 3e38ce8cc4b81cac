/*
 * Finds the skin holder by name, then destroys this icon when its Choosen differs from
 * skinSelected; with no holder the icon stays.
 */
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
