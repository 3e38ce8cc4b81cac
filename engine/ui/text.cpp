#include "engine/ui/text.hpp"

#include "engine/base/field_visitor.hpp"
#include "engine/base/trace.hpp"

namespace vk {

namespace {

const char* alignName(TextAlign a) {
    switch (a) {
        case TextAlign::Left:
            return "left";
        case TextAlign::Right:
            return "right";
        case TextAlign::Center:
            break;
    }
    return "center";
}

}  // namespace

void Text::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    owner_.context->trace().text(*owner_.name, text_);
}

void Text::fields(FieldVisitor& v) {
    v("text", text_);                                // the starting text is not a change
    v("size", size, FieldRange{0.0, 1000.0, true});  // above 0, at most far past a screenful
    v("color", color);
    std::string align = alignName(this->align);
    v("align", align);
    parseTextAlign(align, this->align);
    v("wrap", wrapWidth, between(0.0, 10000.0));  // 0: no wrapping
    v("order", order);
    v("offset", offset, between(-10000.0, 10000.0));
}

}  // namespace vk
