#include "game/hazards/mate_controller.hpp"

#include <string>

#include "engine/base/random.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/sound/sound_source.hpp"
#include "engine/ui/text.hpp"
#include "game/run/global_info_controller.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {
// One treat per skin, by skin index.
constexpr const char* kLooks[5] = {"mateAnim", "choriAnim", "fernetAnim", "terereAnim", "GuaymallenAnim"};
}  // namespace

void mateController::fields(vk::FieldVisitor& v) {
    v("coin1", coin1);
    v("coin2", coin2);
    v("coin3", coin3);
    v("varkun", varkun);
    v("matesBar", matesBar);
    v("GlobalInfo", GlobalInfo);
    v("randomxd", randomxd);
}

void mateController::start() {
    ownRandom_.reseed(random().next());
    GlobalInfo = find("GlobalInfo");
    varkun = run::findVarkun(*this);
    matesBar = vk::TextRef{find("mates bar").id};
    const auto* info = behaviourOf<GlobalInfoController>(GlobalInfo);
    if (!info || info->skinSelected < 0 || info->skinSelected > 4) return;  // the template's look stays
    if (auto* a = animator()) a->play(kLooks[info->skinSelected]);
}

void mateController::update() {
    scrollAsPiece(varkun);
}

void mateController::onTriggerEnter(const vk::Contact& c) {
    if (!run::touchesCharacter(c)) return;
    sendMessage(varkun, "MoreMates");
    // Written after the character's count went up, so it shows the new total.
    if (auto* bar = text(matesBar))
        if (const auto* v = run::varkunOf(*this, varkun)) bar->setText(std::to_string(v->intMates));
    randomxd = ownRandom_.range(1, 4);
    const vk::ClipRef* clips[3] = {&coin1, &coin2, &coin3};
    playClip(*clips[randomxd - 1]);
    // It scrolls on, invisible and still a trigger: entering it again counts again.
    if (auto* s = sprite()) s->setVisible(false);
}

}  // namespace varkun
