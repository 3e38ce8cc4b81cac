#pragma once
// Restarts its object's sound at start and every 572 frames after: an ambience that repeats.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class repeatscreept : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "repeatscreept";

    std::int32_t cont = 0;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
};

}  // namespace varkun
