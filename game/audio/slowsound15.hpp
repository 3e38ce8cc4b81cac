#pragma once
// Plays its object's sound once, on its 5th frame.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class slowsound15 : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "slowsound15";

    std::int32_t lol = 0;

    void fields(vk::FieldVisitor& v) override;
    void update() override;
};

}  // namespace varkun
