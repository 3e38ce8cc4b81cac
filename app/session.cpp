#include "app/session.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/asset_folders.hpp"
#include "engine/data/field_json.hpp"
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

}  // namespace

std::unique_ptr<Session> Session::create(const Options& options, vk::AudioSink* audio, int& exitCode) {
    std::unique_ptr<Session> s(new Session());
    s->options_ = options;
    exitCode = 2;
    registerGameBehaviours(s->registry_);

    s->assets_ = std::make_unique<vk::Assets>();
    std::vector<vk::AssetError> errors;
    const auto roots = assetRoots(options);
    if (!s->assets_->load(roots, s->registry_, errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
        std::fprintf(stderr, "varkun: %zu asset error(s) in %s\n", errors.size(),
                     describeRoots(roots).c_str());
        return nullptr;
    }

    // The store opens before any window: a file that must not be used stops the launch here.
    std::string notice;
    std::string savePath = options.save.empty() ? defaultSavePath() : options.save;
    vk::SqliteStore::Opened opened = vk::SqliteStore::Opened::AsItWas;
    auto store = vk::SqliteStore::open(savePath, notice, &opened);
    if (!notice.empty()) std::fprintf(stderr, "varkun: %s\n", notice.c_str());
    std::string screenNotice;
    switch (opened) {
        case vk::SqliteStore::Opened::NotOurs:
        case vk::SqliteStore::Opened::Locked:
            // Playing on empty values would later overwrite the real progress, or a stranger's file.
            return nullptr;
        case vk::SqliteStore::Opened::CannotOpen:
            std::fprintf(stderr, "varkun: cannot keep progress at %s; playing without saving\n",
                         savePath.c_str());
            screenNotice = "No se puede guardar el progreso: esta partida no queda guardada.";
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
    if (store)
        s->store_ = std::move(store);
    else
        s->store_ = std::make_unique<vk::MemoryStore>();

    if (options.traceInMemory) s->trace_.openMemory();
    if (!options.trace.empty() && !s->trace_.open(options.trace)) {
        std::fprintf(stderr, "varkun: cannot write the trace %s\n", options.trace.c_str());
        return nullptr;
    }
    if (!options.input.empty()) {
        std::string error;
        s->script_ = vk::InputScript::load(options.input, error);
        if (!s->script_) {
            std::fprintf(stderr, "varkun: %s\n", error.c_str());
            return nullptr;
        }
    }
    if (!options.record.empty() && !s->recorder_.open(options.record)) {
        std::fprintf(stderr, "varkun: cannot write the recording %s\n", options.record.c_str());
        return nullptr;
    }

    vk::GameServices services;
    services.assets = s->assets_.get();
    services.registry = &s->registry_;
    services.store = s->store_.get();
    services.audio = audio;
    services.trace = &s->trace_;
    services.launch.pattern = options.pattern;
    services.onWarning = options.onWarning;
    services.seed =
        options.seed
            ? *options.seed
            : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    s->game_ = std::make_unique<vk::Game>(services);
    if (!screenNotice.empty()) s->showNotice(screenNotice);
    std::string first = options.scene;
    if (first.empty()) first = s->assets_->scene("intro") ? "intro" : "juego";
    if (!s->game_->start(first)) return nullptr;
    exitCode = 0;
    return s;
}

int Session::finish() {
    std::string why;
    if (store_->finalCommit(why)) return 0;
    std::fprintf(stderr, "varkun: this session's last progress was not saved: %s\n", why.c_str());
    return 1;
}

Session::~Session() {
    // The game goes first: its objects may still talk to the store and trace.
    game_.reset();
}

bool Session::finished() const {
    return options_.frames && game_->frameNumber() >= *options_.frames;
}

void Session::recordAction(const vk::InputAction& action) {
    if (recorder_.isOpen()) recorder_.record(game_->frameNumber() + 1, action);
}

bool Session::runFrame() {
    if (finished()) return false;
    const std::int64_t frame = game_->frameNumber() + 1;
    if (script_) {
        // Scripted actions are recorded too, so a recording replays the whole session.
        for (const auto& action : script_->actionsAt(frame)) {
            vk::applyAction(action, tracker_);
            if (recorder_.isOpen()) recorder_.record(frame, action);
        }
    }
    game_->frame(tracker_.next());
    constexpr std::int64_t kNoticeFrames = 300;
    if (notice_ && frame == kNoticeFrames) {
        if (vk::Object* o = game_->get(notice_)) game_->destroy(*o);
        notice_ = 0;
    }
    if (frame == options_.dumpFrame && !writeDump(options_.dumpFile))
        std::fprintf(stderr, "varkun: cannot write the dump %s\n", options_.dumpFile.c_str());
    if (frame == options_.screenshotFrame && onScreenshot) onScreenshot(frame, options_.screenshotFile);
    return !finished();
}

// A line across the top of the screen for the first seconds, whatever scene is showing.
void Session::showNotice(const std::string& text) {
    vk::Object& o = game_->createObject("progress notice", {0.0f, 6.0f, 0.0f});
    o.persistent = true;
    o.text = std::make_unique<vk::Text>(o);
    o.text->size = 0.5f;
    o.text->color = {1.0f, 0.85f, 0.3f, 1.0f};
    o.text->order = 1000;
    o.text->setText(text);
    notice_ = o.id();
}

bool Session::writeDump(const std::string& path) const {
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
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out << doc.dump(1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace varkun
