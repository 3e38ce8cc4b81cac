#pragma once
// The gallery shop: one tomb at a time, stepped through with two arrows and bought with coins;
// pushing an arrow past the end of the row sixteen times breaks the screen.
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class vorlaController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "vorlaController";
    // The arrows and the buy control call these by name.
    static vk::MethodTable methods();

    vk::ClipRef risa1, risa2, risa3;
    std::int32_t imageSelect = 0;   // the tomb shown, 0 to 12 (13 only from a scene)
    std::int32_t imageCharger = 0;  // presses against an end since the last step
    vk::ObjectRef mainButton;
    vk::ObjectRef mateIcon;
    vk::ObjectRef candadoIcon;
    vk::TextRef mainText;
    vk::TextRef MatesText;
    vk::TextRef lapidasText;
    vk::SpriteRef image0, image1, image2, image3, image4, image5, image6, image7, image8, image9, image10,
        image11, image12, image13;

    void fields(vk::FieldVisitor& v) override;
    void update() override;

    void GoRight();
    void GoLeft();
    void BuyImage();
    void MainMethod(const vk::SpriteRef& sprite, std::int32_t value);
    void laugh();

    bool broken() const { return imageCharger > kBreakAfter; }

    static constexpr std::int32_t kBreakAfter = 15;  // the sixteenth press past an end breaks it

private:
    bool letsBuy = false;

    void showBroken();
    void showIcons(bool shown) const;
    void setText(vk::TextRef ref, const std::string& value) const;
};

}  // namespace varkun
