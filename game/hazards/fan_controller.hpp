#pragma once
// Dravia's thrown fan: flies left faster than the world, spent on its first touch.
#include "game/hazards/hazard.hpp"

namespace varkun {

class fanController : public Hazard {
public:
    static constexpr std::string_view kName = "fanController";

    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override { v("varkun", varkun); }
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;
};

}  // namespace varkun
