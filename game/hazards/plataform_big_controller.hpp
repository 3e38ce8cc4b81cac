#pragma once
// The large platform's lifetime: long enough to cross the view from where the director puts it.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class PlataformBigController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "PlataformBigController";

    void fields(vk::FieldVisitor& v) override { v("cont", cont); }
    void update() override;

private:
    std::int32_t cont = 0;  // frames lived
};

}  // namespace varkun
