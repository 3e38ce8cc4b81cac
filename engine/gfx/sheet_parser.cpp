#include "engine/gfx/sheet_parser.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/base/asset_error.hpp"
#include "engine/base/text_scanner.hpp"

namespace vk {

namespace {

constexpr int kMaxFrameSide = Atlas::kMaxFrameSide;
constexpr int kMaxSize = Atlas::kMaxSize;

// Pixels per unit: a pixel is at most 100 world units and at least 1/10000, so every frame's
// world size stays finite and above zero.
const text::Range<float> kPixelsPerUnit{0.01f, 10000.0f};
const text::Range<float> kFraction{0.0f, 1.0f};

// A sheet line without its blanks. A carriage return is blank only at the end (a CRLF line end):
// before the first word it stays, and is refused as a pixel or as part of a word.
std::string_view sheetLine(std::string_view raw) {
    return text::trimEnd(text::trimStart(raw, text::isGap));
}

// The words of a directive line. A word starting with '#' after the arguments is a comment.
std::vector<std::string_view> tokens(std::string_view s) {
    std::vector<std::string_view> out = text::words(s);
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (out[k].front() == '#' && !(k == 2 && out[0] == "color")) {
            out.resize(k);
            break;
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::uint32_t> hexColor(std::string_view s) {
    if (s.empty() || s.front() != '#' || (s.size() != 7 && s.size() != 9)) return std::nullopt;
    std::uint8_t c[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Atlas::rgba(c[0], c[1], c[2], c[3]);
}

bool isDirective(std::string_view word) {
    return word == "ppu" || word == "pivot" || word == "repeat" || word == "color" || word == "frame";
}

bool hasGap(std::string_view line) {
    // A plain loop: find_first_of calls memchr once per character, and rows are long.
    return std::any_of(line.begin(), line.end(), text::isGap);
}

// Long names are cut (a frame line of a megabyte is not echoed whole).
std::string quoted(std::string_view s) {
    return text::quoted(shownName(std::string(s)));
}

class SheetParser {
public:
    SheetParser(const std::string& file, const EarlierFrame& earlier, std::vector<AssetError>& errors)
        : file_(file), earlier_(earlier), errors_(errors) {
        palette_['.'] = 0u;
    }

    std::vector<SheetFrame> parse(std::string_view text) {
        text::Lines lines(text);
        std::string_view raw;
        while (lines.next(raw)) {
            lineNo_ = lines.number();
            line(sheetLine(raw), lines.rest());
        }
        closeFrame();
        return std::move(frames_);
    }

private:
    const std::string& file_;
    const EarlierFrame& earlier_;
    std::vector<AssetError>& errors_;
    int lineNo_ = 0;
    float ppu_ = 16.0f;
    Vec2 pivot_{0.5f, 0.5f};
    bool repeat_ = false;
    std::array<std::optional<std::uint32_t>, 128> palette_{};
    // A character whose colour line was refused, or already reported unknown: its other uses are
    // that one error's consequence and say nothing more.
    std::array<bool, 128> spoken_{};
    std::vector<SheetFrame> frames_;
    SheetFrame* open_ = nullptr;                   // the frame whose rows are being read
    std::unordered_map<std::string, int> lineOf_;  // frames of this sheet by name

    void fail(int line, const std::string& what) {
        errors_.push_back(AssetError{file_, "line " + std::to_string(line), what});
    }

    // `rest`: the text after this line.
    void line(std::string_view line, std::string_view rest) {
        if (line.empty()) {
            closeFrame();
            return;
        }
        if (line.front() == '#') return;
        const bool gap = hasGap(line);
        // Inside a frame, a line without spaces is a row of pixels.
        if (open_ != nullptr && !gap && !isDirective(line)) {
            pixelRow(*open_, line, rest);
            return;
        }
        closeFrame();
        if (!gap && !isDirective(line)) {
            fail(lineNo_,
                 "pixel row outside a frame (rows follow \"frame NAME\" with no blank line between)");
            return;
        }
        directive(tokens(line));
    }

    void closeFrame() {
        if (open_ == nullptr) return;
        if (open_->rows == 0 && !open_->broken)
            fail(open_->line, "frame " + quoted(open_->name) + " has no pixel rows");
        if (open_->rows == 0) open_->broken = true;
        open_ = nullptr;
    }

    // Checked as the rows come, so a runaway frame is refused before its pixels are kept.
    void tooLarge(SheetFrame& f, const char* side) {
        if (!f.oversized)
            fail(f.line, "frame " + quoted(f.name) + " is more than " + std::to_string(kMaxFrameSide) +
                             " pixels " + side + "; a frame may be at most " + std::to_string(kMaxFrameSide) +
                             " x " + std::to_string(kMaxFrameSide) + " (the atlas is at most " +
                             std::to_string(kMaxSize) + " x " + std::to_string(kMaxSize) + ")");
        f.broken = f.oversized = true;
        f.pixels.clear();
        f.pixels.shrink_to_fit();
    }

    void pixelRow(SheetFrame& f, std::string_view line, std::string_view rest) {
        if (line.size() > static_cast<std::size_t>(kMaxFrameSide)) tooLarge(f, "wide");
        if (f.rows == kMaxFrameSide) tooLarge(f, "tall");
        if (f.oversized) {
            ++f.rows;
            return;
        }
        const int width = static_cast<int>(line.size());
        if (f.rows > 0 && width != f.width) {
            if (!f.broken)
                fail(lineNo_, "row of " + std::to_string(width) + " pixels in frame " + quoted(f.name) +
                                  ", expected " + std::to_string(f.width) + " like its first row");
            f.broken = true;
        }
        if (f.rows == 0) {
            f.width = width;
            f.pixels.reserve(rowsAhead(rest) * line.size());
        }
        // A broken frame adds nothing, so its pixels need not be kept; its rows are still
        // read for the errors they hold.
        const std::size_t kept = f.pixels.size();
        if (!f.broken) f.pixels.resize(kept + line.size());
        std::uint32_t* out = f.broken ? nullptr : f.pixels.data() + kept;
        for (char c : line) {
            const auto uc = static_cast<unsigned char>(c);
            if (uc >= palette_.size() || !palette_[uc]) {
                f.broken = true;
                if (uc < spoken_.size() && spoken_[uc]) break;
                if (uc < spoken_.size()) spoken_[uc] = true;
                fail(lineNo_, std::string("unknown palette character '") + c + "' in frame " +
                                  quoted(f.name) + " (define it with \"color " + c +
                                  " #RRGGBB\" before the frame)");
                break;
            }
            if (out != nullptr) *out++ = *palette_[uc];
        }
        ++f.rows;
    }

    // Room for the pixel rows that follow a frame's first, so a big picture is not copied each
    // time its pixels outgrow their space. The look stops at the first line that is not a row
    // (blank, comment or directive), so each row is looked at once at most.
    static std::size_t rowsAhead(std::string_view rest) {
        std::size_t rows = 1;
        text::Lines ahead(rest);
        std::string_view raw;
        while (rows < kMaxFrameSide && ahead.next(raw)) {
            const std::string_view row = sheetLine(raw);
            const bool pixels = !row.empty() && row.front() != '#' && !isDirective(row) && !hasGap(row);
            if (!pixels) break;
            ++rows;
        }
        return std::min<std::size_t>(rows, kMaxFrameSide);
    }

    bool expectArgs(const std::vector<std::string_view>& tok, std::size_t n, const char* usage) {
        if (tok.size() == n + 1) return true;
        fail(lineNo_, std::string("expected \"") + usage + "\"");
        return false;
    }

    void directive(const std::vector<std::string_view>& tok) {
        const std::string_view word = tok.front();
        if (word == "ppu") {
            if (!expectArgs(tok, 1, "ppu N")) return;
            auto v = text::wholeNumber<float>(tok[1]);
            if (!v || !kPixelsPerUnit.holds(*v)) {
                fail(lineNo_, "expected a positive number of pixels per unit " + kPixelsPerUnit.text() +
                                  " after ppu, got " + quoted(tok[1]));
                return;
            }
            ppu_ = *v;
        } else if (word == "pivot") {
            if (!expectArgs(tok, 2, "pivot PX PY")) return;
            auto px = text::wholeNumber<float>(tok[1]), py = text::wholeNumber<float>(tok[2]);
            const auto fraction = [](std::optional<float> v) { return v && kFraction.holds(*v); };
            if (!fraction(px) || !fraction(py)) {
                fail(lineNo_, "expected two numbers " + kFraction.text() +
                                  " after pivot (fractions of the frame), got " + quoted(tok[1]) + " " +
                                  quoted(tok[2]));
                return;
            }
            pivot_ = Vec2{*px, *py};
        } else if (word == "repeat") {
            if (!expectArgs(tok, 1, "repeat on|off")) return;
            if (tok[1] == "on")
                repeat_ = true;
            else if (tok[1] == "off")
                repeat_ = false;
            else
                fail(lineNo_, "expected on or off after repeat, got " + quoted(tok[1]));
        } else if (word == "color") {
            color(tok);
        } else if (word == "frame") {
            frame(tok);
        } else {
            fail(lineNo_,
                 "unknown directive " + quoted(word) + " (expected ppu, pivot, repeat, color or frame)");
        }
    }

    void color(const std::vector<std::string_view>& tok) {
        if (!expectArgs(tok, 2, "color C #RRGGBB")) return;
        if (tok[1].size() != 1 || static_cast<unsigned char>(tok[1][0]) >= 128 || tok[1][0] == '#') {
            fail(lineNo_,
                 "expected one ASCII character other than '#' to name a colour, got " + quoted(tok[1]));
            return;
        }
        if (tok[1][0] == '.') {
            fail(lineNo_, "'.' is always transparent and can't be given a colour");
            return;
        }
        auto c = hexColor(tok[2]);
        if (!c) {
            spoken_[static_cast<unsigned char>(tok[1][0])] = true;
            fail(lineNo_, "expected a colour #RRGGBB or #RRGGBBAA, got " + quoted(tok[2]));
            return;
        }
        palette_[static_cast<unsigned char>(tok[1][0])] = *c;
    }

    void frame(const std::vector<std::string_view>& tok) {
        if (!expectArgs(tok, 1, "frame NAME")) return;
        const std::string name(tok[1]);
        const auto [again, first] = lineOf_.emplace(name, lineNo_);
        if (!first) {
            fail(lineNo_,
                 "frame " + quoted(name) + " is already defined on line " + std::to_string(again->second));
        } else if (const auto where = earlier_(name)) {
            fail(lineNo_,
                 "frame " + quoted(name) + " is already defined" + (where->empty() ? "" : " in " + *where));
        }
        SheetFrame& f = frames_.emplace_back();
        f.name = name;
        f.line = lineNo_;
        f.frame.pixelsPerUnit = ppu_;
        f.frame.pivot = pivot_;
        f.frame.repeat = repeat_;
        open_ = &f;
    }
};

}  // namespace

std::vector<SheetFrame> parseSheet(std::string_view text, const std::string& file,
                                   const EarlierFrame& earlier, std::vector<AssetError>& errors) {
    return SheetParser(file, earlier, errors).parse(text);
}

}  // namespace vk
