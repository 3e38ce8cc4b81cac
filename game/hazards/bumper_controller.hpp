#pragma once
// The bouncer: scrolls like a platform; passing through it gives the character one more jump.
#include "game/hazards/hazard.hpp"

namespace varkun {

class bumpercontroller : public Hazard {
public:
    static constexpr std::string_view kName = "bumpercontroller";

    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override { v("varkun", varkun); }
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;
};

}  // namespace varkun
