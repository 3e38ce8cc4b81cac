#include "engine/gfx/atlas.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>

#include "engine/base/asset_error.hpp"

namespace vk {

std::uint32_t Atlas::rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t out = 0;
    std::memcpy(&out, bytes, 4);
    return out;
}

void Atlas::channels(std::uint32_t pixel, std::uint8_t out[4]) {
    std::memcpy(out, &pixel, 4);
}

std::uint32_t Atlas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

const AtlasFrame* Atlas::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

void Atlas::addFrame(const std::string& name, int w, int h, std::vector<std::uint32_t> rgba,
                     float pixelsPerUnit, Vec2 pivot, bool repeat) {
    rgba.resize(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)), 0u);
    AtlasFrame frame;
    frame.w = w;
    frame.h = h;
    frame.pixelsPerUnit = pixelsPerUnit;
    frame.pivot = pivot;
    frame.repeat = repeat;
    // A generated frame of the same name replaces the earlier one. The layout does not depend
    // on the order of pending_, so it is replaced where it stands.
    auto [it, added] = pendingIndex_.emplace(name, pending_.size());
    if (added)
        pending_.push_back(Pending{name, w, h, std::move(rgba), frame});
    else
        pending_[it->second] = Pending{name, w, h, std::move(rgba), frame};
    frames_[name] = frame;
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

struct Box {
    const std::string* name;
    int w = 0, h = 0;
};

struct Layout {
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> place;  // top-left pixel of each box, {-1, -1}: did not fit
    bool complete = true;                    // every box has a place
};

int nextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// Shelves, tallest first: sorting is the only step above linear, and names break ties so the
// layout never depends on the order frames were added. Every box sits 1px right of and below
// its cell's corner, so a clear row and column part it from its neighbours and the edges. The
// texture doubles in width (up to Atlas::kMaxSize) until its height is at most twice its width;
// at the largest width, the boxes past the bottom are left without a place. The width is a power
// of two; the height is what the shelves use.
Layout layoutBoxes(const std::vector<Box>& boxes) {
    constexpr int kMax = Atlas::kMaxSize;
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Box &pa = boxes[a], &pb = boxes[b];
        if (pa.h != pb.h) return pa.h > pb.h;
        if (pa.w != pb.w) return pa.w > pb.w;
        return *pa.name < *pb.name;
    });
    Layout out;
    if (boxes.empty()) return out;
    // A box larger than any texture never gets a place, nor a say in the texture's size.
    const auto fits = [](const Box& b) {
        return b.w >= 0 && b.h >= 0 && b.w <= Atlas::kMaxFrameSide && b.h <= Atlas::kMaxFrameSide;
    };
    long long area = 0;
    int widest = 0;
    for (const Box& b : boxes) {
        if (!fits(b)) continue;
        area += static_cast<long long>(b.w + 1) * (b.h + 1);
        widest = std::max(widest, b.w + 1);
    }
    const double side = std::ceil(std::sqrt(static_cast<double>(area)));
    int width = nextPow2(
        std::clamp(static_cast<int>(std::min(side, double{kMax})), std::min(widest + 1, kMax), kMax));
    out.place.assign(boxes.size(), {-1, -1});
    for (;;) {
        int x = 0, y = 0, shelf = 0, used = 0;
        bool tooBig = false, pastBottom = false;
        for (std::size_t i : order) {
            const Box& b = boxes[i];
            if (!fits(b)) {
                tooBig = true;
                continue;
            }
            if (x + b.w + 1 > width) {
                y += shelf;
                x = 0;
                shelf = 0;
            }
            if (y + b.h + 2 > kMax) {  // past the bottom of the largest texture
                out.place[i] = {-1, -1};
                pastBottom = true;
                continue;
            }
            out.place[i] = {x + 1, y + 1};
            x += b.w + 1;
            shelf = std::max(shelf, b.h + 1);
            used = std::max(used, y + 1 + b.h);
        }
        const int height = nextPow2(used + 1);
        if ((!pastBottom && height <= 2 * width) || width >= kMax) {
            out.complete = !tooBig && !pastBottom;
            out.width = width;
            // Only the rows in use, to a multiple of 4: the texture is uploaded and held whole, and
            // the bottom of a power of two is mostly empty.
            out.height = std::min((used + 1 + 3) / 4 * 4, kMax);
            return out;
        }
        width *= 2;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sheets

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> tokens(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    // A token starting with '#' after the arguments is a comment.
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (out[k].front() == '#' && !(k == 2 && out[0] == "color")) {
            out.resize(k);
            break;
        }
    }
    return out;
}

// Pixels per unit: a pixel is at most 100 world units and at least 1/10000, so every frame's
// world size stays finite and above zero.
constexpr float kMinPpu = 0.01f;
constexpr float kMaxPpu = 10000.0f;

std::optional<float> number(std::string_view s) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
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

// Long names are cut (a frame line of a megabyte is not echoed whole).
std::string quoted(std::string_view s) {
    return '"' + shownName(std::string(s)) + '"';
}

struct SheetFrame {
    std::string name;
    int line = 0;
    int rows = 0;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    AtlasFrame frame;
    bool broken = false;
    bool oversized = false;  // its rows are counted, not kept
};

}  // namespace

bool Atlas::addSheet(const std::string& text, const std::string& file, std::vector<AssetError>& errors) {
    const std::size_t errorsBefore = errors.size();
    auto fail = [&](int line, const std::string& what) {
        errors.push_back(AssetError{file, "line " + std::to_string(line), what});
    };

    float ppu = 16.0f;
    Vec2 pivot{0.5f, 0.5f};
    bool repeat = false;
    std::array<std::optional<std::uint32_t>, 128> palette{};
    palette['.'] = 0u;
    // A character whose colour line was refused, or already reported unknown: its other uses are
    // that one error's consequence and say nothing more.
    std::array<bool, 128> spoken{};
    std::vector<SheetFrame> frames;
    SheetFrame* open = nullptr;  // the frame whose rows are being read

    std::unordered_map<std::string, int> lineOf;  // frames of this sheet by name
    auto closeFrame = [&] {
        if (open == nullptr) return;
        if (open->rows == 0 && !open->broken)
            fail(open->line, "frame " + quoted(open->name) + " has no pixel rows");
        if (open->rows == 0) open->broken = true;
        open = nullptr;
    };
    // Checked as the rows come, so a runaway frame is refused before its pixels are kept.
    auto tooLarge = [&](SheetFrame& f, const char* side) {
        if (!f.oversized)
            fail(f.line, "frame " + quoted(f.name) + " is more than " + std::to_string(kMaxFrameSide) +
                             " pixels " + side + "; a frame may be at most " + std::to_string(kMaxFrameSide) +
                             " x " + std::to_string(kMaxFrameSide) + " (the atlas is at most " +
                             std::to_string(kMaxSize) + " x " + std::to_string(kMaxSize) + ")");
        f.broken = f.oversized = true;
        f.pixels.clear();
        f.pixels.shrink_to_fit();
    };

    // Lines are read in place: a sheet of big pictures is megabytes of text.
    const std::string_view all(text);
    std::size_t next = 0;
    int lineNo = 0;
    while (next < all.size()) {
        const std::size_t end = std::min(all.find('\n', next), all.size());
        std::string_view line = trimmed(all.substr(next, end - next));
        next = end + 1;
        ++lineNo;
        if (line.empty()) {
            closeFrame();
            continue;
        }
        if (line.front() == '#') continue;
        // A plain loop: find_first_of calls memchr once per character, and rows are long.
        const bool hasSpace =
            std::any_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });

        // Inside a frame, a line without spaces is a row of pixels.
        if (open != nullptr && !hasSpace && !isDirective(line)) {
            SheetFrame& f = *open;
            if (line.size() > static_cast<std::size_t>(kMaxFrameSide)) tooLarge(f, "wide");
            if (f.rows == kMaxFrameSide) tooLarge(f, "tall");
            if (f.oversized) {
                ++f.rows;
                continue;
            }
            const int width = static_cast<int>(line.size());
            if (f.rows > 0 && width != f.width) {
                if (!f.broken)
                    fail(lineNo, "row of " + std::to_string(width) + " pixels in frame " + quoted(f.name) +
                                     ", expected " + std::to_string(f.width) + " like its first row");
                f.broken = true;
            }
            if (f.rows == 0) {
                f.width = width;
                // Room for the pixel rows that follow, so a big picture is not copied each time
                // its pixels outgrow their space. The look stops at the first line that is not a
                // row (blank, comment or directive), so each row is looked at once at most.
                std::size_t rows = 1;
                for (std::size_t at = next; at < all.size() && rows < kMaxFrameSide; ++rows) {
                    const std::size_t stop = std::min(all.find('\n', at), all.size());
                    const std::string_view row = trimmed(all.substr(at, stop - at));
                    const bool pixels =
                        !row.empty() && row.front() != '#' && !isDirective(row) &&
                        std::none_of(row.begin(), row.end(), [](char c) { return c == ' ' || c == '\t'; });
                    if (!pixels) break;
                    at = stop + 1;
                }
                f.pixels.reserve(std::min<std::size_t>(rows, kMaxFrameSide) * line.size());
            }
            // A broken frame adds nothing, so its pixels need not be kept; its rows are still
            // read for the errors they hold.
            const std::size_t kept = f.pixels.size();
            if (!f.broken) f.pixels.resize(kept + line.size());
            std::uint32_t* out = f.broken ? nullptr : f.pixels.data() + kept;
            for (char c : line) {
                const auto uc = static_cast<unsigned char>(c);
                if (uc >= palette.size() || !palette[uc]) {
                    f.broken = true;
                    if (uc < spoken.size() && spoken[uc]) break;
                    if (uc < spoken.size()) spoken[uc] = true;
                    fail(lineNo, std::string("unknown palette character '") + c + "' in frame " +
                                     quoted(f.name) + " (define it with \"color " + c +
                                     " #RRGGBB\" before the frame)");
                    break;
                }
                if (out != nullptr) *out++ = *palette[uc];
            }
            ++f.rows;
            continue;
        }

        closeFrame();
        if (!hasSpace && !isDirective(line)) {
            fail(lineNo, "pixel row outside a frame (rows follow \"frame NAME\" with no blank line between)");
            continue;
        }
        const auto tok = tokens(line);
        const std::string_view word = tok.front();
        auto expectArgs = [&](std::size_t n, const char* usage) {
            if (tok.size() == n + 1) return true;
            fail(lineNo, std::string("expected \"") + usage + "\"");
            return false;
        };
        if (word == "ppu") {
            if (!expectArgs(1, "ppu N")) continue;
            auto v = number(tok[1]);
            if (!v || *v < kMinPpu || *v > kMaxPpu) {
                fail(lineNo,
                     "expected a positive number of pixels per unit from 0.01 to 10000 after ppu, got " +
                         quoted(tok[1]));
                continue;
            }
            ppu = *v;
        } else if (word == "pivot") {
            if (!expectArgs(2, "pivot PX PY")) continue;
            auto px = number(tok[1]), py = number(tok[2]);
            const auto fraction = [](std::optional<float> v) { return v && *v >= 0.0f && *v <= 1.0f; };
            if (!fraction(px) || !fraction(py)) {
                fail(lineNo, "expected two numbers from 0 to 1 after pivot (fractions of the frame), got " +
                                 quoted(tok[1]) + " " + quoted(tok[2]));
                continue;
            }
            pivot = Vec2{*px, *py};
        } else if (word == "repeat") {
            if (!expectArgs(1, "repeat on|off")) continue;
            if (tok[1] == "on")
                repeat = true;
            else if (tok[1] == "off")
                repeat = false;
            else
                fail(lineNo, "expected on or off after repeat, got " + quoted(tok[1]));
        } else if (word == "color") {
            if (!expectArgs(2, "color C #RRGGBB")) continue;
            if (tok[1].size() != 1 || static_cast<unsigned char>(tok[1][0]) >= 128 || tok[1][0] == '#') {
                fail(lineNo,
                     "expected one ASCII character other than '#' to name a colour, got " + quoted(tok[1]));
                continue;
            }
            if (tok[1][0] == '.') {
                fail(lineNo, "'.' is always transparent and can't be given a colour");
                continue;
            }
            auto c = hexColor(tok[2]);
            if (!c) {
                spoken[static_cast<unsigned char>(tok[1][0])] = true;
                fail(lineNo, "expected a colour #RRGGBB or #RRGGBBAA, got " + quoted(tok[2]));
                continue;
            }
            palette[static_cast<unsigned char>(tok[1][0])] = *c;
        } else if (word == "frame") {
            if (!expectArgs(1, "frame NAME")) continue;
            const std::string name(tok[1]);
            const auto [again, first] = lineOf.emplace(name, lineNo);
            if (!first) {
                fail(lineNo, "frame " + quoted(name) + " is already defined on line " +
                                 std::to_string(again->second));
            } else if (auto it = origin_.find(name); it != origin_.end()) {
                fail(lineNo, "frame " + quoted(name) + " is already defined in " + it->second);
            } else if (frames_.count(name)) {
                fail(lineNo, "frame " + quoted(name) + " is already defined");
            }
            SheetFrame& f = frames.emplace_back();
            f.name = name;
            f.line = lineNo;
            f.frame.pixelsPerUnit = ppu;
            f.frame.pivot = pivot;
            f.frame.repeat = repeat;
            open = &f;
        } else {
            fail(lineNo,
                 "unknown directive " + quoted(word) + " (expected ppu, pivot, repeat, color or frame)");
        }
    }
    closeFrame();

    const auto refuse = [&] {
        for (const SheetFrame& f : frames) refused_.insert(f.name);
        return false;
    };
    if (errors.size() != errorsBefore) return refuse();

    // The sheet must still pack, with everything added before it, into the largest texture.
    std::vector<Box> boxes;
    boxes.reserve(pending_.size() + frames.size());
    for (const Pending& p : pending_) boxes.push_back(Box{&p.name, p.w, p.h});
    for (const SheetFrame& f : frames) boxes.push_back(Box{&f.name, f.width, f.rows});
    const Layout trial = layoutBoxes(boxes);
    if (!trial.complete) {
        const SheetFrame* left = &frames.front();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (trial.place[pending_.size() + i].first < 0) {
                left = &frames[i];
                break;
            }
        }
        fail(left->line, "the atlas is full: with this sheet the frames need more than " +
                             std::to_string(kMaxSize) + " x " + std::to_string(kMaxSize) +
                             " pixels, and frame " + quoted(left->name) +
                             " is among those that do not fit (use fewer or smaller frames)");
        return refuse();
    }
    for (SheetFrame& f : frames) {
        const int h = f.rows;
        origin_[f.name] = file + ":line " + std::to_string(f.line);
        addFrame(f.name, f.width, h, std::move(f.pixels), f.frame.pixelsPerUnit, f.frame.pivot,
                 f.frame.repeat);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Packing

void Atlas::releasePixels() {
    // Swapped out, not assigned: `= {}` would keep the capacity, and so the memory.
    std::vector<std::uint32_t>().swap(pixels_);
    pixelsReleased_ = true;
}

bool Atlas::pack() {
    // Frames packed before live only in pixels_: without them they cannot move.
    if (pixelsReleased_) return false;
    std::vector<Box> boxes;
    boxes.reserve(pending_.size());
    for (const Pending& p : pending_) boxes.push_back(Box{&p.name, p.w, p.h});
    const Layout layout = layoutBoxes(boxes);
    // A frame placed by an earlier pack keeps its pixels only in the texture: take them back.
    for (Pending& p : pending_) {
        if (!p.packed) continue;
        const AtlasFrame& f = frames_.at(p.name);
        p.rgba.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
        for (int row = 0; row < p.h; ++row)
            std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(f.y + row) * width_ + f.x, p.w,
                        p.rgba.begin() + static_cast<std::ptrdiff_t>(row) * p.w);
        p.packed = false;
    }
    width_ = layout.width;
    height_ = layout.height;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        const auto [x, y] = layout.place[i];
        if (x < 0) {
            frames_.erase(p.name);
            continue;
        }
        AtlasFrame& f = frames_[p.name];
        f = p.frame;
        f.x = x;
        f.y = y;
        f.w = p.w;
        f.h = p.h;
        for (int row = 0; row < p.h; ++row) {
            std::copy_n(p.rgba.begin() + static_cast<std::ptrdiff_t>(row) * p.w, p.w,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(f.y + row) * width_ + f.x);
        }
        // Held once, in the texture, not twice (swapped out: `= {}` would keep the memory).
        std::vector<std::uint32_t>().swap(p.rgba);
        p.packed = true;
    }
    ++version_;
    return layout.complete;
}

}  // namespace vk
