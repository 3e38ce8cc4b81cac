#pragma once
// One of the HUD's per-skin collectible icons: only the selected skin's stays.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class MatesIconController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "MatesIconController";

    std::int32_t Choosen = 0;
    vk::ObjectRef GlobalInfo;

    void fields(vk::FieldVisitor& v) override {
        v("Choosen", Choosen, vk::between(0, 4));
        v("GlobalInfo", GlobalInfo);
    }
    void start() override;
    void update() override;
};

}  // namespace varkun
