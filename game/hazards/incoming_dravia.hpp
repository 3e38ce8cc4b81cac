#pragma once
// Dravia's warning: waits its delay, then lets Dravia in from above, over where it stands.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class IncomingDravia : public vk::Behaviour {
public:
    vk::TemplateRef Prefab;  // the fighter it lets in
    std::int32_t timer = 0;  // frames of warning; 0 or less never fires

    void fields(vk::FieldVisitor& v) override;
    void update() override;

private:
    std::int32_t cont = 0;  // frames waited
};

}  // namespace varkun
