#pragma once
// Holds the selected skin across scenes, mirrored from the saved "skinSaved".
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class GlobalInfoController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "GlobalInfoController";
    // Called by name by buttons and messages, with the arguments they accept.
    static vk::MethodTable methods();

    std::int32_t skinSelected = 0;

    void fields(vk::FieldVisitor& v) override { v("skinSelected", skinSelected); }
    void start() override;
    void update() override;

    void SelectSkin(std::int32_t skin);
    void SaveCoins(std::int32_t coins);
};

}  // namespace varkun
