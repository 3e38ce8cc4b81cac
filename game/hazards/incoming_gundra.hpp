#pragma once
// Gundra's warning: waits its delay, then lets Gundra in from the right at its own height, standing
// on three ground pieces.
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace varkun {

class IncomingGundra : public vk::Behaviour {
public:
    vk::TemplateRef Prefab;        // the fighter it lets in
    std::int32_t timer = 0;        // frames of warning; 0 or less never fires
    vk::TemplateRef groundPrefab;  // one of the pieces it stands on

    void fields(vk::FieldVisitor& v) override;
    void update() override;

private:
    std::int32_t cont = 0;  // frames waited
};

}  // namespace varkun
