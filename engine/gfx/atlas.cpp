/*
 * Collects named pictures and packs them into one texture, keeping for each name its place and
 * drawing settings. Frames arrive through addSheet or addFrame and wait in pending_ until pack()
 * lays all of them out; adoptPacked instead takes over a finished texture while nothing is
 * pending. A packed frame's pixels are held only in the texture, and its pending entry stays so
 * that a later pack() can move it. Once releasePixels has run, neither packing nor adopting is
 * possible. version_ goes up whenever the texture is rebuilt or adopted.
 */
#include "engine/gfx/atlas.hpp"

#include <algorithm>
#include <cstring>

#include "engine/base/asset_error.hpp"
#include "engine/base/text_scanner.hpp"
#include "engine/gfx/atlas_packer.hpp"
#include "engine/gfx/sheet_parser.hpp"

namespace vk {

// Copies bytes instead of shifting, so memory holds r, g, b, a in that order on any machine. The
// integer's value does depend on it: 0x11, 0x22, 0x33, 0x44 give 0x44332211 on a little-endian
// one.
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
    // The size stays set after releasePixels, so the bounds alone do not protect the read; the
    // test for an empty buffer does.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

// The pointer leads into frames_, where pack() rewrites places and erases frames that do not fit.
// Look the name up again after packing instead of keeping it.
const AtlasFrame* Atlas::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

void Atlas::addFrame(const std::string& name, int w, int h, std::vector<std::uint32_t> rgba,
                     float pixelsPerUnit, Vec2 pivot, bool repeat) {
    // Makes the buffer exactly w * h pixels, since pack() copies whole rows without checking: a
    // short one is filled up with 0, a long one is cut.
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
    // The name can be found from now on, but its x and y mean nothing until pack() has placed it.
    frames_[name] = frame;
}

// ---------------------------------------------------------------------------------------------
// Sheets

bool Atlas::addSheet(const std::string& text, const std::string& file, std::vector<AssetError>& errors) {
    const std::size_t errorsBefore = errors.size();
    // Tells the parser about a name already taken: the place of its sheet, an empty string for a
    // frame that came from no sheet, or nullopt when the name is free.
    const EarlierFrame earlier = [this](const std::string& name) -> std::optional<std::string> {
        if (auto it = origin_.find(name); it != origin_.end()) return it->second;
        if (frames_.count(name)) return std::string();
        return std::nullopt;
    };
    std::vector<SheetFrame> frames = parseSheet(text, file, earlier, errors);
    auto fail = [&](int line, const std::string& what) {
        errors.push_back(AssetError{file, "line " + std::to_string(line), what});
    };
    // Remembers the names of a rejected sheet, so that checkAnimFrames does not report each use of
    // them as a missing picture.
    const auto refuse = [&] {
        for (const SheetFrame& f : frames) refused_.insert(f.name);
        return false;
    };
    if (errors.size() != errorsBefore) return refuse();

    // The sheet must still pack, with everything added before it, into the largest texture.
    std::vector<packer::Box> boxes;
    // Pending frames go first and the new ones after them, so the place of frames[i] is at
    // pending_.size() + i: with 5 pending, the new frame 2 is at 7. The boxes point at the names,
    // so neither vector may change before the layout is done.
    boxes.reserve(pending_.size() + frames.size());
    for (const Pending& p : pending_) boxes.push_back(packer::Box{&p.name, p.w, p.h});
    for (const SheetFrame& f : frames) boxes.push_back(packer::Box{&f.name, f.width, f.rows});
    const packer::Layout trial = packer::layoutBoxes(boxes);
    // A sheet without frames adds nothing, so it cannot be what overfills the atlas.
    if (!trial.complete && !frames.empty()) {
        // The frame left out may be an older one, with all the new ones placed. The message then
        // names the first frame of this sheet.
        const SheetFrame* left = &frames.front();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (trial.place[pending_.size() + i].first < 0) {
                left = &frames[i];
                break;
            }
        }
        fail(left->line, "the atlas is full: with this sheet the frames need more than " +
                             std::to_string(kMaxSize) + " x " + std::to_string(kMaxSize) +
                             " pixels, and frame " + text::quoted(shownName(left->name)) +
                             " is among those that do not fit (use fewer or smaller frames)");
        return refuse();
    }
    // Reached only when the whole sheet is accepted, so a refused sheet adds no frames and no
    // origins.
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
    // A flag of its own, because an empty pixels_ is also the normal state before the first pack.
    pixelsReleased_ = true;
}

bool Atlas::adoptPacked(int width, int height, std::vector<std::uint32_t> pixels,
                        std::vector<std::pair<std::string, AtlasFrame>> frames) {
    // Everything is checked before anything is changed, so a false return leaves the atlas as it
    // was.
    if (!pending_.empty() || pixelsReleased_ || width <= 0 || height <= 0 || width > kMaxSize ||
        height > kMaxSize ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    for (const auto& [name, f] : frames)
        if (f.x < 0 || f.y < 0 || f.w < 0 || f.h < 0 || f.x > width - f.w || f.y > height - f.h) return false;
    pending_.reserve(frames.size());
    for (auto& [name, f] : frames) {
        // As pack() leaves them: the pixels live in the texture, so a later pack can move them.
        if (!pendingIndex_.emplace(name, pending_.size()).second) continue;
        pending_.push_back(Pending{name, f.w, f.h, {}, f, true});
        frames_[name] = f;
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    ++version_;
    return true;
}

bool Atlas::pack() {
    // Frames packed before live only in pixels_: without them they cannot move.
    if (pixelsReleased_) return false;
    std::vector<packer::Box> boxes;
    boxes.reserve(pending_.size());
    for (const Pending& p : pending_) boxes.push_back(packer::Box{&p.name, p.w, p.h});
    const packer::Layout layout = packer::layoutBoxes(boxes);
    // A frame placed by an earlier pack keeps its pixels only in the texture: take them back.
    for (Pending& p : pending_) {
        // Must run before the size and pixels_ change below: the rows are found with the old width
        // and the old place in frames_.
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
        // A negative x marks a frame that did not fit. Its name can no longer be found, but its
        // pending entry keeps the pixels, so a later pack() tries it again.
        if (x < 0) {
            frames_.erase(p.name);
            continue;
        }
        // Creates the entry anew if an earlier pack() had erased it. The settings come from the
        // pending frame, and only the place and size are filled in here.
        AtlasFrame& f = frames_[p.name];
        f = p.frame;
        f.x = x;
        f.y = y;
        f.w = p.w;
        f.h = p.h;
        for (int row = 0; row < p.h; ++row) {
            // Rows are copied one by one because the texture is wider than the frame: in a texture
            // 64 wide, row 2 of a frame at x 8, y 16 starts at (16 + 2) * 64 + 8 = 1160.
            std::copy_n(p.rgba.begin() + static_cast<std::ptrdiff_t>(row) * p.w, p.w,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(f.y + row) * width_ + f.x);
        }
        // Held once, in the texture, not twice (swapped out: `= {}` would keep the memory).
        std::vector<std::uint32_t>().swap(p.rgba);
        p.packed = true;
    }
    // Raised even when some frames were left out, since the texture and the places have changed
    // all the same. The return value tells whether every frame found room.
    ++version_;
    return layout.complete;
}

}  // namespace vk
