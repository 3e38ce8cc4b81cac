#pragma once
// Every picture of the game, packed into one RGBA texture in memory.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {

struct AssetError;

struct AtlasFrame {
    int x = 0, y = 0, w = 0, h = 0;  // pixels within the atlas, y down
    float pixelsPerUnit = 16.0f;     // world size = w / pixelsPerUnit by h / pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};          // fraction of the frame placed at the object's position
    bool repeat = false;             // may be tiled by an Image's texture rectangle
};

class Atlas {
public:
    // The largest texture we ask a GPU for: every phone GPU we target takes 4096 a side.
    static constexpr int kMaxSize = 4096;
    // A frame keeps one clear pixel on each side, so this is the largest frame that fits.
    static constexpr int kMaxFrameSide = kMaxSize - 2;

    // Parses one pixel-art sheet (see assets/sprites/README.md) and adds its frames.
    // Errors name the file and line; a sheet with errors adds nothing. That includes a sheet
    // whose frames, with all added before them, would not pack into kMaxSize x kMaxSize.
    bool addSheet(const std::string& text, const std::string& file, std::vector<AssetError>& errors);
    // Adds a frame made by code (generated large images), RGBA8 row-major, y down. Its sides
    // should be at most kMaxFrameSide; pack() leaves out what does not fit.
    void addFrame(const std::string& name, int w, int h, std::vector<std::uint32_t> rgba, float pixelsPerUnit,
                  Vec2 pivot = {0.5f, 0.5f}, bool repeat = false);
    // Packs every added frame into one texture of at most kMaxSize a side; call once after all
    // sheets are added. False when some generated frame did not fit: it is left out (find()
    // no longer knows it), and the texture holds the rest.
    bool pack();

    // Takes a texture packed before (read back from a cache) in place of sheets and pack(): the
    // frames as pack() placed them, each inside the width x height pixels. Only into an atlas with
    // nothing added yet; false, and nothing taken, otherwise or when a frame lies outside.
    bool adoptPacked(int width, int height, std::vector<std::uint32_t> pixels,
                     std::vector<std::pair<std::string, AtlasFrame>> frames);

    const AtlasFrame* find(const std::string& name) const;
    const std::unordered_map<std::string, AtlasFrame>& frames() const { return frames_; }
    bool has(const std::string& name) const { return find(name) != nullptr; }
    // A frame named by a sheet that addSheet refused: its absence is that sheet's fault, already
    // reported, so a loader says nothing more about the pictures it would have held.
    bool refused(const std::string& name) const { return refused_.count(name) > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA8 pixels, 0xAABBGGRR in memory order R,G,B,A; width() * height() of them.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // Frees the pixels once a backend holds them all in a texture of its own (10 MB a copy):
    // pixels() is then empty, while the frames, the size and the version stay.
    void releasePixels();
    bool pixelsReleased() const { return pixelsReleased_; }
    // Bumped by pack(), so a backend knows when to upload again.
    int version() const { return version_; }
    // The pixel at (x, y) of the packed texture, 0 outside it.
    std::uint32_t pixel(int x, int y) const;

    // One pixel in the texture's layout: bytes R, G, B, A in memory, whatever the endianness.
    static std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    static void channels(std::uint32_t pixel, std::uint8_t out[4]);

private:
    struct Pending {
        std::string name;
        int w = 0, h = 0;
        std::vector<std::uint32_t> rgba;  // empty once packed: the pixels are in pixels_
        AtlasFrame frame;
        bool packed = false;
    };
    std::vector<Pending> pending_;
    std::unordered_map<std::string, std::size_t> pendingIndex_;  // name -> its place in pending_
    std::unordered_map<std::string, AtlasFrame> frames_;         // known before pack(), placed by it
    std::unordered_map<std::string, std::string> origin_;        // where each sheet frame was defined
    std::unordered_set<std::string> refused_;                    // frames of refused sheets
    std::vector<std::uint32_t> pixels_;
    int width_ = 0, height_ = 0;
    int version_ = 0;
    bool pixelsReleased_ = false;
};

}  // namespace vk
