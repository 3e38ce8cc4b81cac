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
    // Rendered PCM, rendered on first use (or read from the cache folder when one is set). A clip
    // whose slices are under way is finished at once.
    const Pcm* pcm(const std::string& name);
    bool ready(const std::string& name) const;
    // Where rendered PCM may be cached between starts (empty: no cache).
    void setCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }
    // Renders every clip now.
    void renderAll();

    // A windowed start renders the cheap clips before its first frame and the costly ones (music)
    // a slice between frames, so the first picture never waits for a score. Cost is what rendering
    // time follows: ClipDescription::renderedSeconds().
    static constexpr double kUpFrontSynthesis = 10.0;  // seconds of sound; every effect of ours
    // About 3 ms of synthesis on a desktop: a slice fits beside a frame.
    static constexpr std::size_t kSliceSamples = 240000;
    // Renders (or reads from the cache) now every clip that costs at most `synthesis`, and queues
    // the others for renderSlice(), cheapest first.
    void renderCheapClips(double synthesis = kUpFrontSynthesis);
    // Works on the first queued clip: reads it from the cache, or renders about `samples` samples
    // of it. False once the queue is empty.
    bool renderSlice(std::size_t samples = kSliceSamples);
    std::size_t queued() const { return queue_.size(); }

    std::vector<std::string> names() const;

private:
    struct Entry;
    std::string cachePath(const Entry& e) const;
    // Takes a finished render's PCM and writes it to the cache.
    void keep(Entry& e, const std::string& path);
    std::map<std::string, std::unique_ptr<Entry>> clips_;
    std::vector<Entry*> queue_;
    std::string cacheFolder_;
};

}  // namespace vk
