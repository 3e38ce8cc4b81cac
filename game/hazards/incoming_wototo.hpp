#pragma once
// Warns at the right edge for a set number of frames, then sends the wototo in from 5 further right.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class IncomingWototo : public vk::Behaviour {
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
