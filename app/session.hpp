#pragma once
// One launch of the game: the assets, the store, the game, and the per-frame chores of the
// command line (scripted input, recording, dump, screenshot, frame limit). Backends drive it one
// simulation frame at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/pause_and_mute.hpp"
#include "engine/base/trace.hpp"
#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/input/script.hpp"
#include "engine/store/store.hpp"
#include "game/bot/bot.hpp"

namespace varkun {

// A --dump or --screenshot: the frame at whose end it is written, and where.
struct FrameOutput {
    std::int64_t frame = 0;
    std::string file;
};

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
    std::vector<FrameOutput> dumps;  // each one given is written
    std::vector<FrameOutput> screenshots;
    std::optional<std::int32_t> pattern;
    bool bot = false;  // the built-in player gives the input
    bool checkAssets = false;
    // Where the packed atlas is kept between starts; empty: the sheets are parsed every time.
    std::string atlasCache;
    // VARKUN_SOAK=1: the resident size at frame 1000, every 100,000 frames and at the end, and the
    // scenes entered, on stderr.
    bool soakReport = false;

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
    // What the screen shows: the title's demo run while one plays, else the game.
    vk::Game& shownGame() { return demo_ ? *demo_ : *game_; }

    // The title's demo: after kAttractIdleFrames on the title without input, the bot plays a run
    // in a game of its own, whose progress stays in memory; any input ends it and the title comes
    // back anew. Only a player's own window session idles into it: a scripted, recorded or traced
    // one stays reproducible frame by frame.
    static constexpr std::int64_t kAttractIdleFrames = 30 * 60;
    bool attractAllowed() const;
    void enableAttract() { attract_ = true; }
    bool demoRunning() const { return demo_ != nullptr; }

    // A player's own window: the on-screen pause and sound controls (never in scripted sessions).
    void enableOnScreenControls(PauseAndMute::Hooks hooks);
    // The window has its focus back after losing it.
    void focusRegained();
    const PauseAndMute* onScreenControls() const { return controls_.get(); }
    vk::Assets& assets() { return *assets_; }
    // Where the desktop's settings (mute) are kept: beside the progress file; empty when the
    // progress stays in memory (the platform's own folder then).
    const std::string& settingsFolder() const { return settingsFolder_; }
    vk::Trace& trace() { return trace_; }
    const Options& options() const { return options_; }
    // Records raw input (called by the backend as events arrive, with the frame they land in).
    void recordAction(const vk::InputAction& action);
    // Called with the frame number and path when a screenshot is due (the backend draws it).
    // False, with the reason in `error`, when the picture could not be written.
    std::function<bool(std::int64_t frame, const std::string& path, std::string& error)> onScreenshot;

    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    Session() = default;
    // The steps of create(), in order; each says on stderr why it could not go on.
    bool loadAssets();
    bool openStore(std::string& screenNotice);
    bool openRecords();
    bool startGame(vk::AudioSink* audio, const std::string& screenNotice);
    vk::GameServices servicesFor(vk::Store& store, std::uint64_t seed);
    bool writeDump(const std::string& path, std::string& error) const;
    void showNotice(const std::string& text);
    // Notes an output that could not be written ("the dump could not be written: why"); the
    // session stops at the end of this frame and finish() reports it.
    void fail(std::string what);
    void applyBotInput();
    void watchForIdleTitle();
    void startDemo();
    void endDemo();

    Options options_;
    vk::BehaviourRegistry registry_;
    std::unique_ptr<vk::Assets> assets_;
    std::unique_ptr<vk::Store> store_;
    vk::Trace trace_;
    std::unique_ptr<vk::Game> game_;
    vk::InputTracker tracker_;
    std::optional<vk::InputScript> script_;
    vk::InputRecorder recorder_;
    std::unique_ptr<bot::Bot> bot_;
    void noteSoak(std::int64_t frame);
    std::string lastScene_;
    std::map<std::string, std::int64_t> scenesEntered_;
    vk::AudioSink* audio_ = nullptr;
    std::uint64_t seed_ = 0;

    bool attract_ = false;
    std::int64_t idleTitleFrames_ = 0;
    bool inputDuringDemo_ = false;
    int demos_ = 0;
    std::unique_ptr<vk::Store> demoStore_;
    std::unique_ptr<vk::Game> demo_;
    std::unique_ptr<bot::Bot> demoBot_;
    vk::InputTracker demoInput_;
    vk::ObjectId notice_ = 0;
    std::unique_ptr<PauseAndMute> controls_;
    std::vector<std::string> failures_;
    std::set<std::size_t> dumpsWritten_, screenshotsWritten_;  // indices into the options' lists
    std::string unsaved_;          // why progress cannot be kept at all (empty: it can)
    std::string settingsFolder_;   // beside the progress file
    std::optional<int> exitCode_;  // set by finish()
};

}  // namespace varkun
