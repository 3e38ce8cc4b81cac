#pragma once
// A control that shows it was pressed while what it started is on its way (the title's buttons
// wait a second before their scene loads): its plaque sinks and its label goes down with it.
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class pressedLook : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "pressedLook";
    // Pressed is called by its button, beside what the button does.
    static vk::MethodTable methods();

    std::string pressedPicture;  // the pushed-in plaque
    float sink = 0.0625f;        // how far the label goes down, in units (one art pixel)

    void fields(vk::FieldVisitor& v) override;
    void Pressed();

private:
    bool pressed = false;
};

}  // namespace varkun
