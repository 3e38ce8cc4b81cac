#pragma once
// Warns under the character for a set number of frames, then sends the Brisel up from 7 below.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class IncomingBrisel : public vk::Behaviour {
public:
    vk::TemplateRef Prefab;  // the fighter it announces
    std::int32_t timer = 0;  // frames of warning; 0 or less never fires

    void fields(vk::FieldVisitor& v) override {
        v("cont", cont);
        v("Prefab", Prefab);
        v("timer", timer);
    }
    void update() override;

private:
    std::int32_t cont = 0;  // frames waited
};

}  // namespace varkun
