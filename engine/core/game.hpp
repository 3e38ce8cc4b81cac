#pragma once
// The game: its parts put together, the frame in its fixed order, scene loads, services.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/random.hpp"
#include "engine/base/trace.hpp"
#include "engine/core/behaviour_lifecycle.hpp"
#include "engine/core/button_input.hpp"
#include "engine/core/call_queue.hpp"
#include "engine/core/contact_dispatch.hpp"
#include "engine/core/game_services.hpp"
#include "engine/core/method_calls.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_world.hpp"
#include "engine/core/scene_builder.hpp"
#include "engine/core/warnings.hpp"
#include "engine/input/input.hpp"

namespace vk {

class ComponentHost;
class PhysicsWorld;

class Game {
public:
    static constexpr double kDeltaTime = 1.0 / 60.0;

    explicit Game(GameServices services);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Builds the first scene; false (with a message on stderr) when there is no such scene.
    bool start(const std::string& scene);
    // One simulation frame, steps 1 to 9 in their fixed order. Nothing is drawn before its start():
    // a scene loaded at step 9 starts right there, in the frame that built it (its trace lines carry
    // that frame; its first update is the next frame's), and an object made in any other step is
    // left out of the picture until its start at step 2 of the next frame.
    void frame(const InputSnapshot& input);

    // Frames are numbered from 1; 0 before the first frame.
    std::int64_t frameNumber() const { return frame_; }
    double time() const { return static_cast<double>(frame_) * kDeltaTime; }
    const std::string& sceneName() const { return scene_; }
    // Scenes built so far, the first one included: a change means a scene was (re)loaded.
    std::uint64_t scenesBuilt() const { return scenesBuilt_; }

    // Objects. find() returns the first object of that name, in creation order. An object
    // destroyed this frame is still found until the end of the frame.
    Object* find(std::string_view name) const { return world_.find(name); }
    Object* get(ObjectId id) const { return world_.get(id); }
    Object* get(ObjectRef ref) const { return get(ref.id); }
    Object* instantiate(const std::string& templateName, Vec3 position, float rotation);
    // An empty object made by code (the engine's own notices); components are added by the caller.
    Object& createObject(const std::string& name, Vec3 position) {
        return builder_.createObject(name, position);
    }
    void destroy(Object& object) { world_.destroy(object); }
    const std::vector<std::unique_ptr<Object>>& objects() const { return world_.objects(); }

    // Calls every behaviour of `to` that has the method; nothing when none has.
    void sendMessage(const Object* from, Object& to, std::string_view method, std::int32_t arg = 0) {
        calls_.sendMessage(from, to, method, arg);
    }
    // Calls one behaviour's method by name (buttons, animation events); false if it has none.
    bool call(Behaviour& behaviour, std::string_view method, std::int32_t arg = 0) {
        return calls_.call(behaviour, method, arg);
    }
    // Calls the method on every behaviour of the object that has it, traced as "call"
    // (animation events).
    void callAll(Object& object, std::string_view method) { calls_.callAll(object, method); }
    void invoke(Behaviour& behaviour, std::string_view method, double seconds);
    // Loads the scene at the end of this frame; the first request of a frame wins.
    void loadScene(std::string_view name);

    Random& random() { return random_; }
    const InputSnapshot& input() const { return input_; }
    Store& store() { return inUse_.store(); }
    Assets& assets() { return inUse_.assets(); }
    AudioSink& audio() { return inUse_.audio(); }
    Trace& trace() { return inUse_.trace(); }
    PhysicsWorld& physics() { return *physics_; }
    ComponentContext& componentContext();

    const std::any& gameOptions() const { return services_.gameOptions; }

    // Logs a behaviour's fault once, naming the object and the behaviour.
    void reportFault(const Behaviour& behaviour, std::string_view what) {
        warnings_.reportFault(behaviour, what);
    }
    // Every warning of a running game goes through here: stderr, prefixed with the program's name.
    void warn(const std::string& line) { warnings_.warn(line); }
    // The same, but a line already said is not said again (faults that repeat every frame).
    void warnOnce(const std::string& line) { warnings_.warnOnce(line); }

private:
    void beginFrame(const InputSnapshot& input);
    void runDueCalls();
    void removeDestroyed();
    void loadRequestedScene();
    void buildScene(const std::string& name, std::int64_t bornFrame);

    GameServices services_;
    ServicesInUse inUse_;
    Warnings warnings_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<ComponentHost> components_;
    Random random_;
    InputSnapshot input_;
    ObjectWorld world_;
    BehaviourLifecycle lifecycle_;
    MethodCalls calls_;
    CallQueue delayedCalls_;
    ContactDispatch contacts_;
    ButtonInput buttons_;
    SceneBuilder builder_;

    std::int64_t frame_ = 0;
    std::uint64_t scenesBuilt_ = 0;
    std::string scene_;
    std::string requestedScene_;
};

}  // namespace vk
