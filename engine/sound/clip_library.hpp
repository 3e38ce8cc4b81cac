#pragma once
// Every clip of assets/sounds, described as text and rendered by our synth.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/pcm.hpp"

namespace vk {

struct AssetError;
struct ClipDescription;  // parsed effect or score (synth.hpp)

class ClipLibrary {
public:
    ClipLibrary();
    ~ClipLibrary();
    // Parses one description file (.sfx effect or .song score); the clip's name is the file's
    // stem. Errors name the file and the place in it.
    bool add(const std::string& name, const std::string& text, const std::string& file,
             std::vector<AssetError>& errors);
    bool has(const std::string& name) const;
    // Exact length in seconds, known from the description without rendering.
    double length(const std::string& name) const;
    // Rendered PCM, rendered on first use (or read from the cache folder when one is set).
    const Pcm* pcm(const std::string& name);
    // Where rendered PCM may be cached between starts (empty: no cache).
    void setCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }
    // Renders every clip now (a windowed start does this before the first frame).
    void renderAll();
    std::vector<std::string> names() const;

private:
    struct Entry;
    std::map<std::string, std::unique_ptr<Entry>> clips_;
    std::string cacheFolder_;
};

}  // namespace vk
