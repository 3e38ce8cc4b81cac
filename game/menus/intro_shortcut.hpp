#pragma once
// The story's ways out beyond its own tap: any arrow key moves it on as a tap does, and once the
// story has been seen to its end (saved), a control leaves it in one tap.
#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class introShortcut : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "introShortcut";
    // Leave is bound to the one-tap way out.
    static vk::MethodTable methods();

    vk::ObjectRef story;  // carries introScript
    vk::ObjectRef leave;  // the one-tap way out, removed until the story has been seen whole

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void Leave();
};

}  // namespace varkun
