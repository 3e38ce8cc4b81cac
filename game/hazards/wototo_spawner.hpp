#pragma once
// Makes a wototo at the right edge whenever its timer has reached two. Nothing advances the timer,
// so as it stands it never makes one; no scene of the run uses it.
#include "engine/core/behaviour.hpp"

namespace varkun {

class wototoSpawner : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "wototoSpawner";

    vk::TemplateRef wototoPrefab;

    void fields(vk::FieldVisitor& v) override {
        v("wototoPrefab", wototoPrefab);
        v("timer", timer);
    }
    void update() override;

private:
    float timer = 0.0f;
};

}  // namespace varkun
