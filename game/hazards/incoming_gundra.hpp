#pragma once
// Warns of Gundra, which comes in from the right at the marker's height, standing on three ground
// pieces.
#include "game/hazards/incoming_marker.hpp"

namespace varkun {

class IncomingGundra : public IncomingMarker {
public:
    static constexpr std::string_view kName = "IncomingGundra";

    vk::TemplateRef groundPrefab;  // one of the pieces it stands on

    void fields(vk::FieldVisitor& v) override;

protected:
    void fire(float x, float y) override;
};

}  // namespace varkun
