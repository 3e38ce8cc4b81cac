#include "game/menus/reset_all.hpp"

#include <string>

#include "engine/store/store.hpp"

namespace varkun {

void resetAll::start() {
    static constexpr const char* kKeys[] = {"record",
                                            "coinSaved",
                                            "muertesTotales",
                                            "matesDegustados",
                                            "combmono",
                                            "combEscalera",
                                            "secretosEncontrados",
                                            "combMain",
                                            "combinacion",
                                            "combEscaleradadavuelta",
                                            "combrisa",
                                            "combotro",
                                            "interfaceRota"};
    vk::Store& s = store();
    for (const char* key : kKeys) s.set(key, 0);
    for (int i = 0; i <= 13; ++i) s.set("image" + std::to_string(i), 0);
}

}  // namespace varkun

// Registration: the name scenes use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/menus/register_menus.hpp"

namespace varkun {

void registerResetAll(vk::BehaviourRegistry& registry) {
    registry.add<resetAll>("resetAll");
}

}  // namespace varkun
