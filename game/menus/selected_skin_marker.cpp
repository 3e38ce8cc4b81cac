#include "game/menus/selected_skin_marker.hpp"

#include "game/run/global_info_controller.hpp"

namespace varkun {

void selectedSkinMarker::fields(vk::FieldVisitor& v) {
    v("GlobalInfo", GlobalInfo);
    v("firstX", firstX);
    v("stepX", stepX);
}

void selectedSkinMarker::start() {
    GlobalInfo = find("GlobalInfo");
    update();
}

void selectedSkinMarker::update() {
    auto* holder = behaviourOf<GlobalInfoController>(GlobalInfo);
    if (!holder) return;
    int skin = holder->skinSelected;
    // A stored skin the screen does not show frames the first card, as the run plays it.
    if (skin < 0 || skin > 4) skin = 0;
    setPosition(firstX + stepX * static_cast<float>(skin), y());
}

}  // namespace varkun
