#include "engine/core/game.hpp"

#include "engine/base/audio_sink.hpp"
#include "engine/base/program_name.hpp"
#include "engine/core/advance_animators.hpp"
#include "engine/core/commit_store.hpp"
#include "engine/core/component_host.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/scene_spec.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/store.hpp"

namespace vk {

Game::Game(GameServices services)
    : services_(std::move(services)),
      inUse_(services_),
      warnings_(services_.onWarning),
      physics_(std::make_unique<PhysicsWorld>()),
      components_(std::make_unique<ComponentHost>(*this)),
      random_(services_.seed),
      lifecycle_(warnings_),
      calls_(trace(), warnings_),
      contacts_(trace(), warnings_),
      builder_(*this, assets(), world_, lifecycle_, *physics_, trace(), warnings_) {
    store().onChange = [this](const std::string& key, std::int32_t value) {
        if (trace().enabled()) trace().store(key, value);
    };
}

Game::~Game() {
    store().onChange = nullptr;
    // Objects go before the physics world they are registered with.
    world_.clear([this](Object& o) { physics_->remove(o.id()); });
}

ComponentContext& Game::componentContext() {
    return *components_;
}

bool Game::start(const std::string& scene) {
    if (!assets().scene(scene)) {
        tellStderr("no scene \"" + scene + "\" in " + assets().root() + "/scenes");
        return false;
    }
    requestedScene_ = scene;  // built at the start of frame 1
    return true;
}

// The order of a frame. Destroying takes effect at the sweep, so code after destroy() in the same
// frame still runs.
void Game::frame(const InputSnapshot& input) {
    beginFrame(input);
    lifecycle_.runStarts(world_);
    physics_->step(static_cast<float>(kDeltaTime), contacts_.events());
    contacts_.dispatch(world_);
    buttons_.dispatch(input_, world_, calls_);
    lifecycle_.runUpdates(world_, frame_);
    advanceAnimators(world_);
    runDueCalls();
    removeDestroyed();
    commitStore(store(), warnings_);
    loadRequestedScene();
}

// This frame's input; the first scene is built as frame 1 begins, its objects counting as made
// before it.
void Game::beginFrame(const InputSnapshot& input) {
    ++frame_;
    input_ = input;
    trace().setFrame(frame_, scene_);
    if (!scene_.empty() || requestedScene_.empty()) return;
    std::string first = std::move(requestedScene_);
    requestedScene_.clear();
    buildScene(first, frame_ - 1);
}

Object* Game::instantiate(const std::string& templateName, Vec3 position, float rotation) {
    return builder_.instantiate(templateName, position, rotation, frame_);
}

void Game::invoke(Behaviour& behaviour, std::string_view method, double seconds) {
    if (!behaviour.type().method(method)) {
        // Nothing would ever answer it: a misspelt name, said once rather than lost silently.
        warnOnce(behaviour.typeName() + " on \"" + behaviour.object().name + "\" invokes \"" +
                 std::string(method) + "\", which it does not have");
        if (trace().enabled()) trace().invoke(behaviour.object().name, method, seconds);
        return;
    }
    delayedCalls_.add(CallQueue::dueFrame(frame_, kDeltaTime, seconds), behaviour.object().id(), behaviour,
                      std::string(method));
    if (trace().enabled()) trace().invoke(behaviour.object().name, method, seconds);
}

void Game::runDueCalls() {
    while (auto due = delayedCalls_.takeDue(frame_))
        if (Object* o = get(due->object)) calls_.callTraced(*o, *due->behaviour, due->method);
}

// Destroyed objects go with their pending calls and starts, their bodies and their sounds.
void Game::removeDestroyed() {
    if (!world_.anyDestroyed()) return;
    delayedCalls_.dropWhere([this](ObjectId id) { return world_.goneOrDestroyed(id); });
    lifecycle_.dropDestroyed();
    world_.sweep([this](Object& o) {
        physics_->remove(o.id());
        if (o.sound) audio().stop(o.id());
        if (trace().enabled()) trace().destroy(o.id(), o.name);
    });
}

void Game::loadScene(std::string_view name) {
    if (requestedScene_.empty()) requestedScene_ = std::string(name);
}

void Game::loadRequestedScene() {
    if (requestedScene_.empty()) return;
    std::string next = std::move(requestedScene_);
    requestedScene_.clear();
    buildScene(next, frame_);
    // A loaded scene starts at once, in the frame that built it, so its first picture (this
    // frame's) already shows what the starts set up. Its first update is still next frame.
    lifecycle_.runStarts(world_);
}

// Everything but the persistent objects goes, with its pending calls; then the scene's objects
// are built.
void Game::buildScene(const std::string& name, std::int64_t bornFrame) {
    const SceneSpec* scene = assets().scene(name);
    if (!scene) {
        warn("no scene \"" + name + "\"; staying in \"" + scene_ + "\"");
        return;
    }
    ++scenesBuilt_;
    for (const auto& o : world_.objects())
        if (!o->persistent) world_.destroy(*o);
    removeDestroyed();
    scene_ = name;
    trace().setFrame(frame_, scene_);
    if (trace().enabled()) trace().scene(name);
    builder_.buildObjects(*scene, bornFrame);
}

}  // namespace vk
