/*
 * Adds the hazard behaviours to the registry, one class a line, grouped by their part in the run.
 * A warning marker and the fighter it announces are separate behaviours, joined only by the
 * template the marker places, so each needs its own line. The shared base IncomingMarker has none:
 * its fire() is pure virtual, so it cannot be created by itself.
 */
#include "game/hazards/register_hazards.hpp"

#include "engine/core/registry.hpp"
#include "game/hazards/blink.hpp"
#include "game/hazards/blood_controller.hpp"
#include "game/hazards/bodypart_controller.hpp"
#include "game/hazards/brisel_controller.hpp"
#include "game/hazards/bumper_controller.hpp"
#include "game/hazards/cadrum_controller.hpp"
#include "game/hazards/dravia_controller.hpp"
#include "game/hazards/fan_controller.hpp"
#include "game/hazards/gota_controller.hpp"
#include "game/hazards/gundra_controller.hpp"
#include "game/hazards/hazard_parade.hpp"
#include "game/hazards/holtar_controller.hpp"
#include "game/hazards/incoming_brisel.hpp"
#include "game/hazards/incoming_dravia.hpp"
#include "game/hazards/incoming_gundra.hpp"
#include "game/hazards/incoming_holtar.hpp"
#include "game/hazards/incoming_pelzar.hpp"
#include "game/hazards/incoming_quessa.hpp"
#include "game/hazards/incoming_wototo.hpp"
#include "game/hazards/mate_controller.hpp"
#include "game/hazards/pelzar_controller.hpp"
#include "game/hazards/plataform_big_controller.hpp"
#include "game/hazards/plataform_extra_big_controller.hpp"
#include "game/hazards/platform_controller.hpp"
#include "game/hazards/pookaroo_controller.hpp"
#include "game/hazards/quessa_controller.hpp"
#include "game/hazards/wototo_controller.hpp"
#include "game/hazards/wototo_spawner.hpp"

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry) {
    // Platforms and bouncers.
    registry.add<platformController>();
    registry.add<bumpercontroller>();
    // Only a lifetime counter: it does not move the platform, while platformController scrolls its
    // own.
    registry.add<PlataformBigController>();
    registry.add<PlataformExtraBigController>();

    // The collectible.
    registry.add<mateController>();

    // Level design.
    registry.add<hazardParade>();

    // Ground and air enemies.
    registry.add<pelzarController>();
    // Its own code removes it only on contact with something tagged "Destroyer", so a scene that
    // uses it needs one.
    registry.add<quessaController>();
    // Moves right, so it has its own limit at x 50 instead of the left edge test.
    registry.add<holtarController>();

    // Incoming warnings.
    registry.add<IncomingPelzar>();
    registry.add<IncomingQuessa>();
    registry.add<IncomingHoltar>();

    // Enemy fighters.
    registry.add<briselController>();
    registry.add<wototoController>();
    registry.add<wototoSpawner>();

    // Warning markers.
    registry.add<IncomingBrisel>();
    registry.add<IncomingWototo>();

    // Thrower, grabber and stomper.
    registry.add<draviacontroller>();
    registry.add<fanController>();
    // No marker is registered for this one; the parade places its cadrum template directly.
    registry.add<CadrumController>();
    registry.add<gundraController>();

    // Their warnings.
    registry.add<IncomingDravia>();
    // Makes four objects when it fires, Prefab and three ground pieces, so it has a second
    // template to fill in.
    registry.add<IncomingGundra>();

    // Effects.
    registry.add<gotacontroller>();
    registry.add<bloodController>();
    registry.add<bodypartController>();
    // Handles no contacts: it only slides in, calls and leaves.
    registry.add<pookarooController>();
    registry.add<blink>();
}

}  // namespace varkun
