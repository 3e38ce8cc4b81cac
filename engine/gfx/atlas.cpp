#include "engine/gfx/atlas.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <sstream>

#include "engine/data/asset_error.hpp"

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
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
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
    // A generated frame of the same name replaces the earlier one.
    auto same =
        std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.name == name; });
    if (same != pending_.end()) pending_.erase(same);
    pending_.push_back(Pending{name, w, h, std::move(rgba), frame});
    frames_[name] = frame;
}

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

std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

struct SheetFrame {
    std::string name;
    int line = 0;
    std::vector<std::string> rows;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    AtlasFrame frame;
    bool broken = false;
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
    std::vector<SheetFrame> frames;
    SheetFrame* open = nullptr;  // the frame whose rows are being read

    auto closeFrame = [&] {
        if (open == nullptr) return;
        if (open->rows.empty() && !open->broken)
            fail(open->line, "frame " + quoted(open->name) + " has no pixel rows");
        if (open->rows.empty()) open->broken = true;
        open = nullptr;
    };

    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string_view line = trimmed(raw);
        if (line.empty()) {
            closeFrame();
            continue;
        }
        if (line.front() == '#') continue;
        const bool hasSpace = line.find_first_of(" \t") != std::string_view::npos;

        // Inside a frame, a line without spaces is a row of pixels.
        if (open != nullptr && !hasSpace && !isDirective(line)) {
            SheetFrame& f = *open;
            const int width = static_cast<int>(line.size());
            if (!f.rows.empty() && width != f.width) {
                if (!f.broken)
                    fail(lineNo, "row of " + std::to_string(width) + " pixels in frame " + quoted(f.name) +
                                     ", expected " + std::to_string(f.width) + " like its first row");
                f.broken = true;
            }
            if (f.rows.empty()) f.width = width;
            for (char c : line) {
                const auto uc = static_cast<unsigned char>(c);
                if (uc >= palette.size() || !palette[uc]) {
                    fail(lineNo, std::string("unknown palette character '") + c + "' in frame " +
                                     quoted(f.name) + " (define it with \"color " + c +
                                     " #RRGGBB\" before the frame)");
                    f.broken = true;
                    break;
                }
                f.pixels.push_back(*palette[uc]);
            }
            f.rows.emplace_back(line);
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
            if (!v || *v <= 0.0f) {
                fail(lineNo,
                     "expected a positive number of pixels per unit after ppu, got " + quoted(tok[1]));
                continue;
            }
            ppu = *v;
        } else if (word == "pivot") {
            if (!expectArgs(2, "pivot PX PY")) continue;
            auto px = number(tok[1]), py = number(tok[2]);
            if (!px || !py) {
                fail(lineNo, "expected two numbers after pivot (fractions of the frame), got " +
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
                fail(lineNo, "expected a colour #RRGGBB or #RRGGBBAA, got " + quoted(tok[2]));
                continue;
            }
            palette[static_cast<unsigned char>(tok[1][0])] = *c;
        } else if (word == "frame") {
            if (!expectArgs(1, "frame NAME")) continue;
            const std::string name(tok[1]);
            auto again = std::find_if(frames.begin(), frames.end(),
                                      [&](const SheetFrame& f) { return f.name == name; });
            if (again != frames.end()) {
                fail(lineNo,
                     "frame " + quoted(name) + " is already defined on line " + std::to_string(again->line));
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

    if (errors.size() != errorsBefore) return false;
    for (SheetFrame& f : frames) {
        const int h = static_cast<int>(f.rows.size());
        origin_[f.name] = file + ":line " + std::to_string(f.line);
        addFrame(f.name, f.width, h, std::move(f.pixels), f.frame.pixelsPerUnit, f.frame.pivot,
                 f.frame.repeat);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Packing

namespace {

int nextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

void Atlas::pack() {
    // Tallest first makes tight shelves; names break ties so the layout never depends on load order.
    std::vector<std::size_t> order(pending_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Pending &pa = pending_[a], &pb = pending_[b];
        if (pa.h != pb.h) return pa.h > pb.h;
        if (pa.w != pb.w) return pa.w > pb.w;
        return pa.name < pb.name;
    });

    // Every frame sits 1px right of and below its cell's corner: that pixel row and column stay clear.
    long long area = 0;
    int widest = 0;
    for (const Pending& p : pending_) {
        area += static_cast<long long>(p.w + 1) * (p.h + 1);
        widest = std::max(widest, p.w + 1);
    }
    int width = nextPow2(
        std::max({widest + 1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)))), 1}));
    std::vector<std::pair<int, int>> place(pending_.size());
    int used = 0;
    for (;;) {
        int x = 0, y = 0, shelf = 0;
        used = 0;
        for (std::size_t i : order) {
            const Pending& p = pending_[i];
            if (x + p.w + 1 > width) {
                y += shelf;
                x = 0;
                shelf = 0;
            }
            place[i] = {x + 1, y + 1};
            x += p.w + 1;
            shelf = std::max(shelf, p.h + 1);
            used = std::max(used, y + 1 + p.h);
        }
        if (nextPow2(std::max(used, 1)) <= 2 * width) break;
        width *= 2;
    }

    if (pending_.empty()) {
        width_ = height_ = 0;
        pixels_.clear();
    } else {
        width_ = width;
        height_ = nextPow2(std::max(used + 1, 1));
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        AtlasFrame& f = frames_[p.name];
        f = p.frame;
        f.x = place[i].first;
        f.y = place[i].second;
        f.w = p.w;
        f.h = p.h;
        for (int row = 0; row < p.h; ++row) {
            std::copy_n(p.rgba.begin() + static_cast<std::ptrdiff_t>(row) * p.w, p.w,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(f.y + row) * width_ + f.x);
        }
    }
    ++version_;
}

}  // namespace vk
