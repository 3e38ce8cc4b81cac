#pragma once
// Removes its object unless the record is strictly above necesario: what exists once a skin is
// unlocked (its select control).
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class destroyIfLock : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "destroyIfLock";

    std::int32_t necesario = 0;

    void fields(vk::FieldVisitor& v) override { v("necesario", necesario); }
    // Decided once, when the scene opens.
    void start() override;
};

}  // namespace varkun
