#pragma once
// The character select's frame round the card of the skin now worn: it follows the holder's
// selection every frame, so a choice shows at once.
#include "engine/core/behaviour.hpp"

namespace varkun {

class selectedSkinMarker : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "selectedSkinMarker";

    vk::ObjectRef GlobalInfo;  // looked up at start
    float firstX = 0.0f;       // the card of skin 0
    float stepX = 0.0f;        // from one card to the next

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;
};

}  // namespace varkun
