#pragma once
// The run scene's controller: the four scrolling background layers and the title menu's buttons,
// each of which sounds and then opens its scene a second later.
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class GameController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "GameController";
    // Scenes its code loads by name.
    static constexpr std::string_view kScenes[] = {"personaje", "vorla", "estadisticas", "kreditos",
                                                   "Secreto"};
    // The buttons' operations and the delayed loads they schedule.
    static vk::MethodTable methods();

    vk::ObjectRef varkun;
    vk::ObjectRef infernoBG;
    vk::ObjectRef infernoGround;
    vk::ObjectRef infernoColum1;
    vk::ObjectRef infernoColum2;
    std::int32_t BGVelocity = 0;
    vk::ClipRef HUD3, HUD4;
    vk::ClipRef wellDone;
    std::int32_t rand = 0;
    bool flagSelect = false;
    bool reproducted = false;

    void fields(vk::FieldVisitor& v) override;
    void update() override;

    void button1F();
    void button2F();
    void button3F();
    void button4F();
    void button5F();

    void selectPersonaje();
    void selectVorla();
    void selectEstadisticas();
    void selectKreditos();
    void selectSecreto();

private:
    void menuSound();
    void scroll(vk::ObjectRef layer, float k);
};

}  // namespace varkun
