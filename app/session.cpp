#include "app/session.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/asset_folders.hpp"
#include "app/options.hpp"
#include "app/resident_memory.hpp"
#include "engine/base/audio_sink.hpp"
#include "engine/base/program_name.hpp"
#include "engine/base/replace_file.hpp"
#include "engine/data/field_json.hpp"
#include "game/game_options.hpp"
#include "game/menus/progress_keys.hpp"
#include "game/register.hpp"

namespace varkun {

namespace fs = std::filesystem;

namespace {

// Where progress lives when --save is not given: the user's data folder.
std::string defaultSavePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg     ? fs::path(xdg)
                    : home && *home ? fs::path(home) / ".local" / "share"
                                    : fs::path(".");
    return (base / "varkun" / "progress.db").string();
}

// A line of the session's own over every scene of a game, kept across its scene loads.
vk::Object& screenLine(vk::Game& game, const char* name, float y, float size, const std::string& text) {
    vk::Object& o = game.createObject(name, {0.0f, y, 0.0f});
    o.persistent = true;
    o.text = std::make_unique<vk::Text>(o.componentOwner());
    o.text->size = size;
    o.text->color = {1.0f, 0.85f, 0.3f, 1.0f};
    o.text->order = 1000;
    o.text->setText(text);
    return o;
}

// A folder given for a file is a mistake in the command line, not a reason to play unsaved.
bool noFolderForAFile(const Options& options) {
    for (const auto& [option, path] :
         {std::pair{"--save", &options.save}, std::pair{"--trace", &options.trace},
          std::pair{"--record", &options.record}}) {
        std::error_code ec;
        if (!path->empty() && fs::is_directory(*path, ec)) {
            std::fprintf(stderr, "varkun: %s %s is a folder; give a file's path\n", option, path->c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<Session> Session::create(const Options& options, vk::AudioSink* audio, int& exitCode) {
    vk::setProgramName("varkun");  // the engine's own lines on stderr begin with it
    std::unique_ptr<Session> s(new Session());
    s->options_ = options;
    if (const char* soak = std::getenv("VARKUN_SOAK"); soak && std::string(soak) == "1")
        s->options_.soakReport = true;
    exitCode = 2;
    std::string screenNotice;
    if (!s->loadAssets() || !noFolderForAFile(options) || !s->openStore(screenNotice) || !s->openRecords() ||
        !s->startGame(audio, screenNotice))
        return nullptr;
    exitCode = 0;
    return s;
}

bool Session::loadAssets() {
    registerGameBehaviours(registry_);
    assets_ = std::make_unique<vk::Assets>();
    assets_->setAtlasCacheFolder(options_.atlasCache);
    std::vector<vk::AssetError> errors;
    const auto roots = assetRoots(options_);
    if (assets_->load(roots, registry_, errors)) return true;
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
    std::fprintf(stderr, "varkun: %zu asset error(s) in %s\n", errors.size(), describeRoots(roots).c_str());
    return false;
}

// The store opens before any window: a file that must not be used stops the launch here.
bool Session::openStore(std::string& screenNotice) {
    const Options& options = options_;
    std::string notice;
    std::string savePath = options.save.empty() ? defaultSavePath() : options.save;
    vk::SqliteStore::Opened opened = vk::SqliteStore::Opened::AsItWas;
    // A bot keeps its progress in memory unless told where to save: its runs are not the player's.
    const bool inMemory = options.bot && options.save.empty();
    {
        std::string error;
        if (!checkOutputPaths(options, inMemory ? std::string() : savePath, error)) {
            std::fprintf(stderr, "varkun: %s\n", error.c_str());
            return false;
        }
    }
    // Whatever lies at the default path can only be ours; a file given by --save may be anyone's.
    const auto place =
        options.save.empty() ? vk::SqliteStore::Place::GamesOwn : vk::SqliteStore::Place::Given;
    auto store = inMemory ? nullptr : vk::SqliteStore::open(savePath, notice, &opened, place);
    if (!notice.empty()) std::fprintf(stderr, "varkun: %s\n", notice.c_str());
    switch (opened) {
        case vk::SqliteStore::Opened::NotOurs:
        case vk::SqliteStore::Opened::Locked:
            // Playing on empty values would later overwrite the real progress, or a stranger's file.
            return false;
        case vk::SqliteStore::Opened::CannotOpen:
            if (inMemory) break;
            std::fprintf(stderr, "varkun: cannot keep progress at %s; playing without saving\n",
                         savePath.c_str());
            screenNotice = "No se puede guardar el progreso: esta partida no queda guardada.";
            unsaved_ = notice;
            break;
        case vk::SqliteStore::Opened::MovedAside:
            screenNotice = "No se pudo leer el progreso guardado: quedó aparte y empezás de cero.";
            break;
        case vk::SqliteStore::Opened::RowsSetAside:
            screenNotice = "Parte del progreso guardado estaba dañada: quedó aparte y el resto sigue igual.";
            break;
        case vk::SqliteStore::Opened::AsItWas:
            break;
    }
    if (store) {
        // Another copy of the game may share the file: each key merges by its own rule.
        store->mergeRule = progress::mergeOf;
        store_ = std::move(store);
    } else {
        store_ = std::make_unique<vk::MemoryStore>();
    }
    if (!inMemory) settingsFolder_ = fs::path(savePath).parent_path().string();
    return true;
}

// The trace, the input script and the recording.
bool Session::openRecords() {
    const Options& options = options_;
    if (options.traceInMemory) trace_.openMemory();
    if (!options.trace.empty() && !trace_.open(options.trace)) {
        std::fprintf(stderr, "varkun: cannot write the trace %s\n", trace_.error().c_str());
        return false;
    }
    if (!options.input.empty()) {
        std::string error;
        script_ = vk::InputScript::load(options.input, error);
        if (!script_) {
            std::fprintf(stderr, "varkun: %s\n", error.c_str());
            return false;
        }
    }
    if (!options.record.empty() && !recorder_.open(options.record)) {
        std::fprintf(stderr, "varkun: cannot write the recording %s\n", recorder_.error().c_str());
        return false;
    }
    return true;
}

vk::GameServices Session::servicesFor(vk::Store& store, std::uint64_t seed) {
    vk::GameServices services;
    services.assets = assets_.get();
    services.registry = &registry_;
    services.store = &store;
    services.audio = audio_;
    services.seed = seed;
    services.gameOptions = GameOptions{options_.pattern};
    services.onWarning = options_.onWarning;
    return services;
}

bool Session::startGame(vk::AudioSink* audio, const std::string& screenNotice) {
    const Options& options = options_;
    audio_ = audio;
    seed_ = options.seed
                ? *options.seed
                : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    vk::GameServices services = servicesFor(*store_, seed_);
    services.trace = &trace_;
    game_ = std::make_unique<vk::Game>(services);
    if (options.bot) bot_ = std::make_unique<bot::Bot>(seed_, bot::Bot::Style::Wander);
    if (!screenNotice.empty()) showNotice(screenNotice);
    std::string first = options.scene;
    if (first.empty()) first = assets_->scene("intro") ? "intro" : "juego";
    return game_->start(first);
}

Session::~Session() {
    // The games go first: their objects may still talk to the store and trace.
    demo_.reset();
    game_.reset();
}

bool Session::finished() const {
    return !failures_.empty() || trace_.failed() || recorder_.failed() || exitCode_ ||
           (options_.frames && game_->frameNumber() >= *options_.frames);
}

void Session::fail(std::string what) {
    failures_.push_back(std::move(what));
}

int Session::finish() {
    if (exitCode_) return *exitCode_;
    const std::int64_t last = game_->frameNumber();
    auto missed = [&](const char* what, std::int64_t frame, bool written) {
        if (frame > 0 && !written && frame > last)
            fail(std::string("the ") + what + " was not written: the session ended at frame " +
                 std::to_string(last) + ", before frame " + std::to_string(frame));
    };
    for (std::size_t i = 0; i < options_.dumps.size(); ++i)
        missed("dump", options_.dumps[i].frame, dumpsWritten_.count(i) > 0);
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i)
        missed("screenshot", options_.screenshots[i].frame, screenshotsWritten_.count(i) > 0);
    std::string why;
    if (!store_->finalCommit(why)) fail("this session's last progress was not saved: " + why);
    // Played without saving: progress the session made is lost, which is a failure to say so.
    if (!unsaved_.empty() && (store_->committedChanges() > 0 || store_->hasPendingChanges()))
        fail("this session's progress was not saved (" + unsaved_ + ")");
    // What the last frame traced (and the store's last changes) go out before the file closes.
    if (!trace_.close()) fail("the trace could not be written: " + trace_.error());
    if (!recorder_.close()) fail("the recording could not be written: " + recorder_.error());
    for (const auto& f : failures_) std::fprintf(stderr, "varkun: %s\n", f.c_str());
    if (options_.soakReport) {
        std::string scenes;
        for (const auto& [name, times] : scenesEntered_) scenes += " " + name + " " + std::to_string(times);
        std::fprintf(stderr, "varkun soak: frame %lld %s; scenes entered:%s\n", static_cast<long long>(last),
                     describeMemory().c_str(), scenes.c_str());
    }
    exitCode_ = failures_.empty() ? 0 : 1;
    return *exitCode_;
}

// The soak's numbers: memory once the game has settled in, and the scenes it went through.
void Session::noteSoak(std::int64_t frame) {
    if (game_->sceneName() != lastScene_) {
        lastScene_ = game_->sceneName();
        ++scenesEntered_[lastScene_];
    }
    constexpr std::int64_t kSettled = 1000, kEvery = 100000;
    if (frame == kSettled || frame % kEvery == 0)
        std::fprintf(stderr, "varkun soak: frame %lld %s\n", static_cast<long long>(frame),
                     describeMemory().c_str());
}

void Session::recordAction(const vk::InputAction& action) {
    if (action.kind != vk::InputAction::Kind::Screen) {
        idleTitleFrames_ = 0;
        if (demo_) inputDuringDemo_ = true;
    }
    if (recorder_.isOpen()) recorder_.record(game_->frameNumber() + 1, action);
}

// The bot's input goes where a player's would, and into the recording, so it replays without it.
void Session::applyBotInput() {
    const std::int64_t frame = game_->frameNumber() + 1;
    for (const auto& action : bot_->decide(bot::observe(*game_))) {
        vk::applyAction(action, tracker_);
        if (recorder_.isOpen()) recorder_.record(frame, action);
    }
}

bool Session::attractAllowed() const {
    const Options& o = options_;
    return !o.bot && o.input.empty() && o.record.empty() && o.trace.empty() && !o.traceInMemory &&
           !o.frames && o.dumps.empty() && o.screenshots.empty();
}

void Session::watchForIdleTitle() {
    if (!attract_) return;
    if (!bot::Bot::atTitle(bot::observe(*game_))) {
        idleTitleFrames_ = 0;
        return;
    }
    if (++idleTitleFrames_ >= kAttractIdleFrames) startDemo();
}

// The demo is a game of its own over the same assets: its store is in memory, so its runs add
// nothing to the player's progress, and it writes no trace.
void Session::startDemo() {
    idleTitleFrames_ = 0;
    inputDuringDemo_ = false;
    demoStore_ = std::make_unique<vk::MemoryStore>();
    demoStore_->set("skinSaved", store_->get("skinSaved"));  // the demo wears the player's skin
    vk::GameServices services = servicesFor(*demoStore_, seed_ + static_cast<std::uint64_t>(++demos_));
    if (audio_) audio_->stopAll();
    demo_ = std::make_unique<vk::Game>(services);
    demoBot_ = std::make_unique<bot::Bot>(services.seed, bot::Bot::Style::RunOnly);
    demoInput_ = vk::InputTracker();
    if (!demo_->start("juego")) {
        endDemo();
        return;
    }
    // The demo says what it is, whatever scene it is in.
    screenLine(*demo_, "demo notice", 8.1f, 0.875f, "Demo: tocá o apretá una tecla para jugar");
}

void Session::enableOnScreenControls(PauseAndMute::Hooks hooks) {
    if (!controls_) controls_ = std::make_unique<PauseAndMute>(*game_, std::move(hooks));
}

void Session::focusRegained() {
    if (controls_ && !demo_) controls_->focusRegained();
}

void Session::endDemo() {
    if (audio_) audio_->stopAll();
    demoBot_.reset();
    demo_.reset();
    demoStore_.reset();
    inputDuringDemo_ = false;
    idleTitleFrames_ = 0;
    // The input that ended it only wakes the title, which comes back from its start.
    tracker_.next();
    game_->loadScene("juego");
}

bool Session::runFrame() {
    if (finished()) return false;
    if (demo_ && inputDuringDemo_) endDemo();
    if (demo_) {
        for (const auto& action : demoBot_->decide(bot::observe(*demo_))) vk::applyAction(action, demoInput_);
        demo_->frame(demoInput_.next());
        return true;
    }
    const std::int64_t frame = game_->frameNumber() + 1;
    if (script_) {
        // Scripted actions are recorded too, so a recording replays the whole session.
        for (const auto& action : script_->actionsAt(frame)) {
            vk::applyAction(action, tracker_);
            if (recorder_.isOpen()) recorder_.record(frame, action);
        }
    }
    if (bot_) applyBotInput();
    const std::uint64_t scenes = game_->scenesBuilt();
    vk::InputSnapshot input = tracker_.next();
    // Paused, or counting in: the game holds this frame.
    if (controls_ && !controls_->admit(input)) return true;
    game_->frame(input);
    // The press that ended a scene does not act in the next one: it counts once let go. (The
    // first scene is built as frame 1 begins, so that frame's input is already its own.)
    if (scenes > 0 && game_->scenesBuilt() != scenes) tracker_.forgetHeld();
    watchForIdleTitle();
    if (options_.soakReport) noteSoak(frame);
    constexpr std::int64_t kNoticeFrames = 300;
    if (notice_ && frame == kNoticeFrames) {
        if (vk::Object* o = game_->get(notice_)) game_->destroy(*o);
        notice_ = 0;
    }
    std::string error;
    for (std::size_t i = 0; i < options_.dumps.size(); ++i) {
        if (options_.dumps[i].frame != frame) continue;
        if (writeDump(options_.dumps[i].file, error))
            dumpsWritten_.insert(i);
        else
            fail("the dump could not be written: " + error);
    }
    for (std::size_t i = 0; i < options_.screenshots.size() && onScreenshot; ++i) {
        if (options_.screenshots[i].frame != frame) continue;
        if (onScreenshot(frame, options_.screenshots[i].file, error))
            screenshotsWritten_.insert(i);
        else
            fail("the screenshot could not be written: " + error);
    }
    // Each frame's lines reach the file before the next frame runs, so a killed game leaves them.
    // A trace or recording that cannot be written ends the run: the rest would be lost anyway.
    if (!trace_.flush() || recorder_.failed()) return false;
    return !finished();
}

// A line across the top of the screen for the first seconds, whatever scene is showing.
void Session::showNotice(const std::string& text) {
    notice_ = screenLine(*game_, "progress notice", 6.0f, 0.5f, text).id();
}

bool Session::writeDump(const std::string& path, std::string& error) const {
    using nlohmann::json;
    const vk::Game& game = *game_;
    auto nameOf = [&game](vk::ObjectId id) {
        vk::Object* o = game.get(id);
        return o ? o->name : std::string();
    };
    json objects = json::array();
    for (const auto& o : game.objects()) {
        json behaviours = json::array();
        for (const auto& b : o->behaviours) {
            vk::JsonFieldWriter writer(nameOf);
            b->fields(writer);
            behaviours.push_back({{"type", b->typeName()}, {"fields", std::move(writer.out)}});
        }
        objects.push_back({{"id", o->id()},
                           {"name", o->name},
                           {"tag", o->tag},
                           {"active", o->active()},
                           {"x", o->position().x},
                           {"y", o->position().y},
                           {"behaviours", std::move(behaviours)}});
    }
    json doc = {{"frame", game.frameNumber()}, {"scene", game.sceneName()}, {"objects", std::move(objects)}};
    return vk::replaceFile(path, doc.dump(1) + '\n', error);
}

}  // namespace varkun
