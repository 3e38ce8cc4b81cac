#pragma once
// The statistics screen's reset: a first press only asks, a second one clears the progress by
// making the object that carries resetAll active, then reopens the screen so it shows the zeros.
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class confirmReset : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "confirmReset";
    // Called by name by its two controls.
    static vk::MethodTable methods();

    vk::ObjectRef ask;       // the control that asks ("Borrar progreso")
    vk::ObjectRef confirm;   // the control that clears, hidden until asked
    vk::ObjectRef resetter;  // inactive, carries resetAll
    vk::ClipRef askSound;
    vk::ClipRef eraseSound;
    vk::SceneRef reopen;  // the scene shown again once cleared
    float reopenDelay = 0.6f;

    void fields(vk::FieldVisitor& v) override;

    void Ask();
    void Confirm();
    void Reopen();

private:
    bool asked = false;
    bool erased = false;
};

}  // namespace varkun
