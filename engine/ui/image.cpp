#include "engine/ui/image.hpp"

#include "engine/base/field_visitor.hpp"

namespace vk {

void Image::fields(FieldVisitor& v) {
    v("picture", picture);
    v("size", size, FieldRange{0.0, 10000.0, true});  // above 0, within the world
    v("color", color);
    // The visitor has no four-float kind: a Colour's [r, g, b, a] carries [x, y, w, h].
    Color r{rect.x, rect.y, rect.w, rect.h};
    v("rect", r, finite);
    rect = TextureRect{r.r, r.g, r.b, r.a};
    v("order", order);
}

}  // namespace vk
