#pragma once
// Our pixel font (assets/fonts/font.sheet): one atlas frame per glyph, named "font/<code point>".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.hpp"
#include "engine/gfx/draw_list.hpp"

namespace vk {

class Atlas;

enum class TextAlign : std::int32_t { Left = 0, Center = 1, Right = 2 };
// "left", "center" or "right"; false (and `out` untouched) for anything else.
bool parseTextAlign(const std::string& name, TextAlign& out);

// Every glyph frame is the same height: accents above the capitals, then the capital height,
// then descenders. Widths vary; one blank pixel column separates neighbours.
struct FontMetrics {
    static constexpr int kAbove = 3;  // rows above the capitals (accents)
    static constexpr int kCap = 7;    // rows of a capital letter
    static constexpr int kBelow = 2;  // rows under the baseline (descenders)
    static constexpr int kCell = kAbove + kCap + kBelow;
    static constexpr int kLine = 11;    // rows from one baseline to the next
    static constexpr int kGap = 1;      // blank columns between glyphs
    static constexpr int kMissing = 4;  // advance of a glyph the font lacks and can't replace
};

// "font/65" for 'A'.
std::string glyphName(char32_t codePoint);
// UTF-8 to code points; a malformed byte becomes U+FFFD (drawn as '?').
std::vector<char32_t> decodeUtf8(std::string_view text);

struct TextLayoutStyle {
    float size = 1.0f;  // capital height in world units
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0.0f;  // world units; 0: only '\n' breaks lines
    Color color{};
};

// Splits the text into lines ('\n', then greedy wrapping at spaces; a word wider than the wrap
// width is broken between letters). Each line's width is in world units.
struct TextLine {
    std::vector<char32_t> glyphs;
    float width = 0.0f;
};
std::vector<TextLine> breakLines(std::string_view text, const TextLayoutStyle& style, const Atlas& atlas);

// Appends one quad per visible glyph. The block of lines is centred vertically on `at`; each line
// starts at, is centred on, or ends at `at.x` by the alignment.
void layoutText(std::string_view text, const TextLayoutStyle& style, Vec2 at, const Atlas& atlas,
                std::vector<DrawQuad>& out);

}  // namespace vk
