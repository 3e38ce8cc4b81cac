#pragma once
// Cadrum: walks in with the world and grabs the character it touches, then strikes it four times.
#include <cstdint>

#include "game/hazards/hazard.hpp"

namespace varkun {

class CadrumController : public Hazard {
public:
    static constexpr std::string_view kName = "CadrumController";

    vk::ObjectRef varkun;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const vk::Contact& c) override;

private:
    bool sound = false;           // the grab sound has played
    std::int32_t cont = 0;        // frames since the grab, wound back after each strike
    std::int32_t contGolpes = 0;  // strikes dealt
};

}  // namespace varkun
