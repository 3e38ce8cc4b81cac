#pragma once
// Quessa flies in from the right, calls once, and is removed by the scene's "Destroyer".
#include <cstdint>

#include "game/hazards/hazard.hpp"

namespace varkun {

class quessaController : public Hazard {
public:
    static constexpr std::string_view kName = "quessaController";

    vk::ObjectRef varkun;
    vk::ClipRef fan1, fan2, fan3, fan4, fan5;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;

    std::int32_t lastCall() const { return randomxd; }
    std::int32_t framesLived() const { return cont; }

private:
    std::int32_t randomxd = 0;
    std::int32_t cont = 0;
};

}  // namespace varkun
