#pragma once
// The run's head-up display: the blinking start prompt, the distance counter, and after a death
// the overlay coming down with the way out and, on some deaths, an animated icon.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class HUDController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "HUDController";
    // ShadowDown is run by name, three seconds after the character is out of play.
    static vk::MethodTable methods();

    std::int32_t temporal = 0;
    std::int32_t iconCont = 0;
    vk::ObjectRef deathicon;
    vk::SpriteRef icon1, icon2, icon3, icon4, icon5, icon6, icon7, icon8, icon9, icon10;
    bool bol1 = false;
    std::int32_t cont = 0;
    bool startGame = false;
    vk::TextRef distanceBar;
    vk::TextRef jumpToStart;
    vk::ObjectRef varkun;
    vk::ObjectRef GoBack;
    std::int32_t distanceValor = 0;
    std::string distanceMessage;
    vk::ObjectRef sombra;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void ShadowDown();

private:
    void titleStep();
    void showDistance();
    void deathIcon();
};

// The zeros that pad the distance to eight digits; none once it has eight of its own.
std::string leadingZeros(std::int32_t distance);

}  // namespace varkun
