#pragma once
// One symbol button of the code screen: each press turns it to its next symbol, out of ten, and
// saves the symbol under its position's key at once.
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class secretButtonController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "secretButtonController";
    // changeImage is bound to the button's press.
    static vk::MethodTable methods();

    std::int32_t identificator = 0;  // position 1 to 6
    std::int32_t icon = 1;           // symbol shown, 1 to 10
    vk::SpriteRef sprite1, sprite2, sprite3, sprite4, sprite5, sprite6, sprite7, sprite8, sprite9, sprite10;

    void fields(vk::FieldVisitor& v) override;
    void start() override;

    void changeImage();

private:
    void drawIcon();
};

}  // namespace varkun
