#pragma once
// Gundra: rides in on its ground pieces and, once close, drops on the character.
#include <cstdint>

#include "game/hazards/hazard.hpp"

namespace varkun {

class gundraController : public Hazard {
public:
    static constexpr std::string_view kName = "gundraController";

    vk::ObjectRef varkun;
    vk::ClipRef fan1, fan2, fan3, fan4, fan5, fan6, fan7;  // battle cries
    std::int32_t randomxd = 0;                             // the last cry drawn

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;

private:
    bool sound = false;  // the cry has played
};

}  // namespace varkun
