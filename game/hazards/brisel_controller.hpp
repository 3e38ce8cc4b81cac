#pragma once
// The fighter that springs up from below, right under the character, and falls back out of sight.
#include <cstdint>

#include "game/hazards/hazard.hpp"

namespace varkun {

class briselController : public Hazard {
public:
    static constexpr std::string_view kName = "briselController";

    vk::ObjectRef varkun;  // looked up at start
    vk::ClipRef fan1, fan2, fan3, fan4;
    std::int32_t randomxd = 0;  // the last call drawn

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;

private:
    std::int32_t cont = 0;  // frames lived
};

}  // namespace varkun
