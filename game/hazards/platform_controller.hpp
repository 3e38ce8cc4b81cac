#pragma once
// A plain platform: scrolls left with the world and leaves far off the left edge.
#include "game/hazards/hazard.hpp"

namespace varkun {

class platformController : public Hazard {
public:
    static constexpr std::string_view kName = "platformController";

    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override { v("varkun", varkun); }
    void start() override;
    void update() override;
};

}  // namespace varkun
