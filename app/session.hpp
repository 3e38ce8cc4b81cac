#pragma once
// One launch of the game: the assets, the store, the game, and the per-frame chores of the
// command line (scripted input, recording, dump, screenshot, frame limit). Backends drive it one
// simulation frame at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/trace.hpp"
#include "engine/data/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/input/script.hpp"
#include "engine/store/store.hpp"

namespace varkun {

struct Options {
    std::string scene;  // empty: the intro story, or the run scene while there is no intro
    std::string assets;
    std::vector<std::string> assetLayers;  // further --assets folders, each over the ones before
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    std::string save;
    std::string input;
    std::string record;
    std::string trace;
    std::int64_t dumpFrame = -1;
    std::string dumpFile;
    std::int64_t screenshotFrame = -1;
    std::string screenshotFile;
    std::optional<std::int32_t> pattern;
    bool checkAssets = false;

    // For tests: keep the trace in memory (Session::trace().takeLines()) and see every warning.
    bool traceInMemory = false;
    std::function<void(const std::string&)> onWarning;
};

class Session {
public:
    // Loads assets, opens the store and trace, builds the first scene. Returns nullptr after
    // printing the reason on stderr; `exitCode` is then the process's exit code.
    static std::unique_ptr<Session> create(const Options& options, vk::AudioSink* audio, int& exitCode);

    // Runs the next simulation frame with the tracker's input plus the script's actions for it.
    // Returns false once the session is over (frame limit reached, or an output failed).
    bool runFrame();
    bool finished() const;
    // Ends the session, once, whatever ended it: writes what is still pending (trace, recording,
    // the player's progress) and says on stderr, one line each, what could not be written.
    // Returns the process's exit code: 0, or 1 when something asked for was not written.
    int finish();

    vk::InputTracker& input() { return tracker_; }
    vk::Game& game() { return *game_; }
    vk::Assets& assets() { return *assets_; }
    vk::Trace& trace() { return trace_; }
    const Options& options() const { return options_; }
    // Records raw input (called by the backend as events arrive, with the frame they land in).
    void recordAction(const vk::InputAction& action);
    // Called with the frame number and path when a screenshot is due (the backend draws it).
    // False, with the reason in `error`, when the picture could not be written.
    std::function<bool(std::int64_t frame, const std::string& path, std::string& error)> onScreenshot;

    ~Session();

private:
    Session() = default;
    bool writeDump(const std::string& path, std::string& error) const;
    void showNotice(const std::string& text);
    // Notes an output that could not be written ("the dump could not be written: why"); the
    // session stops at the end of this frame and finish() reports it.
    void fail(std::string what);

    Options options_;
    vk::BehaviourRegistry registry_;
    std::unique_ptr<vk::Assets> assets_;
    std::unique_ptr<vk::Store> store_;
    vk::Trace trace_;
    std::unique_ptr<vk::Game> game_;
    vk::InputTracker tracker_;
    std::optional<vk::InputScript> script_;
    vk::InputRecorder recorder_;
    vk::ObjectId notice_ = 0;
    std::vector<std::string> failures_;
    bool dumpWritten_ = false, screenshotWritten_ = false;
    std::optional<int> exitCode_;  // set by finish()
};

}  // namespace varkun
