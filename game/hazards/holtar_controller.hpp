#pragma once
// Holtar charges from behind the character, towards the right; its hit also turns the character.
#include <cstdint>

#include "game/hazards/hazard.hpp"

namespace varkun {

class holtarController : public Hazard {
public:
    static constexpr std::string_view kName = "holtarController";

    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;

    std::int32_t framesLived() const { return cont; }

private:
    std::int32_t cont = 0;
};

}  // namespace varkun
