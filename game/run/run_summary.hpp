#pragma once
// The death overlay's account of the run, once it has come down: the distance run, the record,
// and a moment of its own when the run beat the record it started against.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class runSummary : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "runSummary";

    vk::ObjectRef hud;           // carries the HUDController whose overlay this follows
    vk::TextRef distanceText;    // "Distancia: 1234"
    vk::TextRef recordText;      // "Récord: 5678"
    vk::TextRef newRecordText;   // "¡Nuevo récord!", blinking
    vk::ClipRef newRecordSound;  // played once with it

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    std::int32_t recordBefore = 0;  // the record this run had to beat
    bool shown = false;
    bool beaten = false;
    std::int32_t blink = 0;
};

}  // namespace varkun
