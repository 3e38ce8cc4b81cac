/*
 * Turns text into quads cut from the atlas's font frames. layoutText has breakLines decode, wrap
 * and measure the text, then walks the lines downward and emits a quad for each glyph it can show.
 * Lengths are summed in whole font pixels and scaled by px afterwards. Measuring and drawing both
 * go through glyph and advance, so a line's width agrees with what is drawn.
 */
#include "engine/gfx/font.hpp"

#include "engine/gfx/atlas.hpp"

namespace vk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Falls back to the '?' frame, and is null only when the atlas lacks that too.
const AtlasFrame* glyph(char32_t c, const Atlas& atlas) {
    if (const AtlasFrame* f = atlas.find(glyphName(c))) return f;
    return atlas.find(glyphName(U'?'));
}

// Advance in font pixels, including the gap after the glyph.
int advance(char32_t c, const Atlas& atlas) {
    // With no frame at all the advance is exactly kMissing, since the gap is taken off and added
    // again.
    const AtlasFrame* f = glyph(c, atlas);
    return (f ? f->w : FontMetrics::kMissing - FontMetrics::kGap) + FontMetrics::kGap;
}

// The gap after the last glyph is not part of the width.
int widthOf(const std::vector<char32_t>& glyphs, const Atlas& atlas) {
    int w = 0;
    for (char32_t c : glyphs) w += advance(c, atlas);
    return glyphs.empty() ? 0 : w - FontMetrics::kGap;
}

}  // namespace

// 'A' is looked up as "font/65".
std::string glyphName(char32_t codePoint) {
    return "font/" + std::to_string(static_cast<unsigned long>(codePoint));
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // A byte yields at most one code point, so the vector never grows past this.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            // A stray continuation byte, or 0xF8 and above, cannot start a sequence.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) {
                ok = false;
                break;
            }
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 =
            // 233.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Steps over the lead byte alone, as the byte that broke the sequence may start a
            // character: C3 41 gives a replacement, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Returns at least one line, even for empty text, and a newline at the end adds an empty one.
std::vector<TextLine> breakLines(std::string_view text, const TextLayoutStyle& style, const Atlas& atlas) {
    const float px = style.size / static_cast<float>(FontMetrics::kCap);
    // Wrap width in font pixels; a hair of slack so a line that fits exactly is not broken.
    const float wrap = style.wrapWidth > 0.0f && px > 0.0f ? style.wrapWidth / px + 1e-3f : 0.0f;
    std::vector<TextLine> lines(1);
    int run = 0;  // advances of the current line, gaps included

    for (char32_t c : decodeUtf8(text)) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            lines.emplace_back();
            run = 0;
            continue;
        }
        TextLine& line = lines.back();
        line.glyphs.push_back(c);
        run += advance(c, atlas);
        // A space never forces a break, and the gap after the last glyph does not count against
        // the wrap.
        if (wrap <= 0.0f || c == U' ' || static_cast<float>(run - FontMetrics::kGap) <= wrap) continue;
        // Too wide: break at the last space, or else before this letter.
        std::size_t cut = line.glyphs.size();
        // The search starts before the glyph just added. If "aa bb" overflows at its last letter,
        // cut is 2: "aa" stays and "bb" moves down, while the space goes to neither line.
        for (std::size_t k = line.glyphs.size() - 1; k-- > 0;) {
            if (line.glyphs[k] == U' ') {
                cut = k;
                break;
            }
        }
        TextLine rest;
        if (cut < line.glyphs.size()) {
            rest.glyphs.assign(line.glyphs.begin() + static_cast<std::ptrdiff_t>(cut) + 1, line.glyphs.end());
            line.glyphs.resize(cut);
        } else if (line.glyphs.size() > 1) {
            rest.glyphs.push_back(c);
            line.glyphs.pop_back();
        } else {
            continue;  // one glyph wider than the wrap: it stands alone
        }
        run = 0;
        for (char32_t r : rest.glyphs) run += advance(r, atlas);
        // This may move the lines in memory, so the reference line must not be used after it.
        lines.push_back(std::move(rest));
    }
    for (TextLine& l : lines) {
        while (wrap > 0.0f && !l.glyphs.empty() && l.glyphs.back() == U' ') l.glyphs.pop_back();
        // Measured after the trimming, so spaces hanging at a wrapped line's end do not shift
        // centred or right-aligned text.
        l.width = static_cast<float>(widthOf(l.glyphs, atlas)) * px;
    }
    return lines;
}

void layoutText(std::string_view text, const TextLayoutStyle& style, Vec2 at, const Atlas& atlas,
                std::vector<DrawQuad>& out) {
    if (style.size <= 0.0f || text.empty()) return;
    const float px = style.size / static_cast<float>(FontMetrics::kCap);
    const std::vector<TextLine> lines = breakLines(text, style, atlas);
    // From the top of the first line's capitals to the last baseline: three lines take 2 * kLine +
    // kCap font pixels.
    const float blockHeight =
        static_cast<float>((static_cast<int>(lines.size()) - 1) * FontMetrics::kLine + FontMetrics::kCap) *
        px;
    // at.y is the middle of the block; half its height up and one capital down is the first
    // baseline.
    float baseline = at.y + blockHeight * 0.5f - static_cast<float>(FontMetrics::kCap) * px;
    for (const TextLine& line : lines) {
        float x = at.x;
        if (style.align == TextAlign::Center) x -= line.width * 0.5f;
        if (style.align == TextAlign::Right) x -= line.width;
        for (char32_t c : line.glyphs) {
            const AtlasFrame* f = glyph(c, atlas);
            // A space, or a glyph without a frame, draws nothing but still moves x on.
            if (f != nullptr && c != U' ') {
                DrawQuad q;
                q.x = x;
                // Frames reach kBelow font pixels under the baseline, and a quad's y is its lower
                // edge.
                q.y = baseline - static_cast<float>(FontMetrics::kBelow) * px;
                q.w = static_cast<float>(f->w) * px;
                q.h = static_cast<float>(f->h) * px;
                q.srcX = f->x;
                q.srcY = f->y;
                q.srcW = f->w;
                q.srcH = f->h;
                q.tint = style.color;
                out.push_back(q);
            }
            x += static_cast<float>(advance(c, atlas)) * px;
        }
        baseline -= static_cast<float>(FontMetrics::kLine) * px;
    }
}

// An unknown name leaves out as it was, so a default set by the caller survives.
bool parseTextAlign(const std::string& name, TextAlign& out) {
    if (name == "left") {
        out = TextAlign::Left;
    } else if (name == "center") {
        out = TextAlign::Center;
    } else if (name == "right") {
        out = TextAlign::Right;
    } else {
        return false;
    }
    return true;
}

}  // namespace vk
