#pragma once
// Plays its object's sound once, on its 36th frame.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class soundSlower : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "soundSlower";

    std::int32_t cont = 0;

    void fields(vk::FieldVisitor& v) override;
    void update() override;
};

}  // namespace varkun
