#pragma once
// Makes its object's sprite blink: hidden 5 frames in every 25.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class blink : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "blink";

    void fields(vk::FieldVisitor& v) override { v("vanish", vanish); }
    void update() override;

private:
    std::int32_t vanish = 0;  // frames lived
};

}  // namespace varkun
