#pragma once
// Removes its object once the record reaches necesario: what exists only while a skin is locked
// (its lock marker).
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class destroyIfUnlock : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "destroyIfUnlock";

    std::int32_t necesario = 0;

    void fields(vk::FieldVisitor& v) override { v("necesario", necesario); }
    // Decided once, when the scene opens.
    void start() override;
};

}  // namespace varkun
