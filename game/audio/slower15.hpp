#pragma once
// Plays its object's sound once, on its 14th frame.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class slower15 : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "slower15";

    std::int32_t cont = 0;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
};

}  // namespace varkun
