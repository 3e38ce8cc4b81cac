#pragma once
// Holds the selected skin across scenes, mirrored from the saved "skinSaved".
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class GlobalInfoController : public vk::Behaviour {
public:
    std::int32_t skinSelected = 0;

    void fields(vk::FieldVisitor& v) override { v("skinSelected", skinSelected); }
    void start() override;
    void update() override;

    void SelectSkin(std::int32_t skin);
    void SaveCoins(std::int32_t coins);
};

}  // namespace varkun
