#pragma once
// A platform the character can drop back through: its solid box is off while it drops.
#include "game/hazards/hazard.hpp"

namespace varkun {

class PlataformExtraBigController : public Hazard {
public:
    static constexpr std::string_view kName = "PlataformExtraBigController";

    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override { v("varkun", varkun); }
    void start() override;
    void update() override;
};

}  // namespace varkun
