#pragma once
// The story the game opens with: eleven stages, each lasting 300 frames unless skipped. Pictures
// stacked on top of each other are removed one by one while three text fields carry the dialogue;
// the last line waits for a press, and the stage after it opens the run.
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class introScript : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "introScript";
    // Scenes its code loads by name.
    static constexpr std::string_view kScenes[] = {"juego"};
    // NextImage is bound to the full-screen skip control.
    static vk::MethodTable methods();

    vk::ClipRef getOver, Ice, IceAngry;
    std::int32_t cont = 0;  // the stage
    vk::ObjectRef op1, op2, op3, op4, op5;
    vk::TextRef text, text2, text3;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void NextImage();

private:
    bool sound1 = false, sound2 = false, sound3 = false;  // each cue plays once
    std::int32_t timecont = 0;                            // frames of the current stage
    vk::Vec2 first{-2.0f, -7.5f}, second{-2.0f, -9.5f}, third{-2.0f, -11.5f};

    void stage(std::int32_t n);
    void say(vk::TextRef field, const char* line) const;
    void move(vk::TextRef field, vk::Vec2 to) const;
    void cue(bool& played, const vk::ClipRef& clip);
};

}  // namespace varkun
