#pragma once
// Every clip of assets/sounds, described as text and rendered by our synth.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/pcm.hpp"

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
    // What a source plays. Like pcm(), but while slicing a clip that costs more than
    // kRenderAtOnceSeconds to make is not rendered here: it goes to the head of the queue and
    // its PCM comes back empty, to be filled in place once its slices are done (PendingAudio
    // holds the play until then). Cached clips are read at once.
    const Pcm* forPlay(const std::string& name);
    // Rendering this many seconds of sound takes well under a millisecond.
    static constexpr double kRenderAtOnceSeconds = 2.0;
    bool ready(const std::string& name) const;
    // For a player with its own copy of every clip (the page's compressed sounds): forPlay only
    // says which clip is played, its PCM left empty and never rendered.
    void leaveSamplesToPlayer() { samplesElsewhere_ = true; }
    // Where rendered PCM may be cached between starts (empty: no cache).
    void setCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }
    // Renders every clip now.
    void renderAll();

    // A windowed start renders the clips a slice between frames, so the first picture never
    // waits for them. Cost is what rendering time follows: ClipDescription::renderedSeconds().
    // Units of rendering work (ClipRender::step) in a slice: about 3 ms on a desktop, so a slice
    // fits beside a frame. The window loop adjusts it to the time slices take on the machine.
    static constexpr std::size_t kSliceWork = 500000;
    // Reading a sample from the cache costs about a quarter of a unit.
    static constexpr std::size_t kReadsPerUnit = 4;
    // Queues every clip not yet rendered for renderSlice(), cheapest first; those that cost at
    // most `renderNow` seconds of synthesis are rendered (or read from the cache) at once instead.
    // Clips longer than `aheadUpTo` seconds (the long music) are left until first played
    // (forPlay), so a session holds only the music it plays.
    void startSlicing(double renderNow = 0.0, double aheadUpTo = std::numeric_limits<double>::infinity());
    // Works through the queue for about `work` units: clips read from the cache, or rendered a
    // part at a time. False once the queue is empty.
    bool renderSlice(std::size_t work = kSliceWork);
    std::size_t queued() const { return queue_.size(); }

    // Long music left until first played (see startSlicing) is let go again once nothing plays
    // it: its samples are freed, and a later play reads it from the cache (or renders it) anew.
    // `inUse` says whether any sink still plays or holds a clip; the clips freed are returned, so
    // sinks can drop what they made of them.
    std::vector<const Pcm*> releaseIdle(const std::function<bool(const Pcm&)>& inUse);

    std::vector<std::string> names() const;

private:
    struct Entry;
    std::string cachePath(const Entry& e) const;
    // Reads the entry from the cache folder, once; true when it is now ready.
    bool tryCache(Entry& e, const std::string& path);
    // Takes a finished render's PCM and writes it to the cache.
    void keep(Entry& e, const std::string& path);
    std::map<std::string, std::unique_ptr<Entry>> clips_;
    std::vector<Entry*> queue_;
    bool slicing_ = false;
    bool samplesElsewhere_ = false;
    std::string cacheFolder_;
};

}  // namespace vk
