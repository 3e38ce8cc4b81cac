#pragma once
// Dravia: sinks from above, throwing a fan every 23 frames while high, and one last low one.
#include <cstdint>

#include "game/hazards/hazard.hpp"

namespace varkun {

class draviacontroller : public Hazard {
public:
    static constexpr std::string_view kName = "draviacontroller";

    vk::ObjectRef varkun;
    vk::TemplateRef fanPrefab;
    vk::ClipRef fan1, fan2, fan3, fan4, fan5, fan6, fan7;
    std::int32_t randomxd = 0;  // the call of the next throw

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;

private:
    void throwFan();

    std::int32_t cont = 0;  // frames since the last throwing cycle
    bool lastt = false;     // the final low throw is made
};

}  // namespace varkun
