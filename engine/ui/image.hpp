#pragma once
#include <cstdint>
#include <string>

#include "engine/base/types.hpp"

namespace vk {

class FieldVisitor;

struct TextureRect {
    float x = 0, y = 0, w = 1, h = 1;  // in texture widths and heights
};

// A screen-space picture of a given size, or a repeating texture seen through `rect`.
class Image {
public:
    std::string picture;    // atlas frame name
    Vec2 size{1.0f, 1.0f};  // world units
    Color color{};
    TextureRect rect{};
    std::int32_t order = 50;

    void setPicture(const std::string& name) { picture = name; }
    void setColor(Color c) { color = c; }
    void setRect(TextureRect r) { rect = r; }

    // Loading: "picture", "size", "color", "rect" ([x, y, w, h]), "order".
    void fields(FieldVisitor& v);
};

}  // namespace vk
