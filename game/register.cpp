#include "game/register.hpp"

#include "engine/core/registry.hpp"
#include "game/menus/reset_all.hpp"
#include "game/run/chase_y.hpp"
#include "game/run/global_info_controller.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

void registerGameBehaviours(vk::BehaviourRegistry& registry) {
    using V = VarkunController;
    registry.add<V>("VarkunController", {
                                            {"FlipX", vk::method<&V::FlipX>()},
                                            {"AnotherJump", vk::method<&V::AnotherJump>()},
                                            {"MoreMates", vk::method<&V::MoreMates>()},
                                            {"DieAlarm", vk::method<&V::DieAlarm>()},
                                            {"GrabbedAlarm", vk::method<&V::GrabbedAlarm>()},
                                            {"PlayHitSounds", vk::method<&V::PlayHitSounds>()},
                                            {"Deathsound", vk::method<&V::Deathsound>()},
                                            {"PlayJumpSounds", vk::method<&V::PlayJumpSounds>()},
                                            {"ENDRAZE", vk::method<&V::ENDRAZE>()},
                                            {"GrabarMates", vk::method<&V::GrabarMates>()},
                                            {"IdleAnim", vk::method<&V::IdleAnim>()},
                                            {"RunAnim", vk::method<&V::RunAnim>()},
                                            {"SlideAnim", vk::method<&V::SlideAnim>()},
                                            {"Jump1Anim", vk::method<&V::Jump1Anim>()},
                                            {"Jump2Anim", vk::method<&V::Jump2Anim>()},
                                            {"DieAnim", vk::method<&V::DieAnim>()},
                                            {"GrabbedAnim", vk::method<&V::GrabbedAnim>()},
                                        });
    registry.add<ChaseY>("ChaseY");
    registry.add<GlobalInfoController>("GlobalInfoController",
                                       {
                                           {"SelectSkin", vk::method<&GlobalInfoController::SelectSkin>()},
                                           {"SaveCoins", vk::method<&GlobalInfoController::SaveCoins>()},
                                       });
    registry.add<resetAll>("resetAll");
}

}  // namespace varkun
