#pragma once
// The game: live objects, the frame in its fixed order, scene loads, services.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/base/random.hpp"
#include "engine/base/trace.hpp"
#include "engine/base/asset_error.hpp"
#include "engine/input/input.hpp"
#include "engine/base/contact.hpp"

namespace vk {

class Assets;
class AudioSink;
class BehaviourRegistry;
class ComponentHost;
class PhysicsWorld;
class Store;
struct ObjectSpec;
struct ReferenceResolver;

// What the command line tells behaviours (level design and tests).
struct LaunchOptions {
    std::optional<std::int32_t> pattern;  // the director always picks this pattern
};

struct GameServices {
    Assets* assets = nullptr;
    const BehaviourRegistry* registry = nullptr;
    Store* store = nullptr;
    AudioSink* audio = nullptr;  // nullptr: silent
    Trace* trace = nullptr;      // nullptr: no trace
    std::uint64_t seed = 1;
    LaunchOptions launch;
    // Sees every warning line the game prints (tests fail on them); nullptr: stderr only.
    std::function<void(const std::string&)> onWarning;
};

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
    Object* find(std::string_view name) const;
    Object* get(ObjectId id) const;
    Object* get(ObjectRef ref) const { return get(ref.id); }
    Object* instantiate(const std::string& templateName, Vec3 position, float rotation);
    // An empty object made by code (the engine's own notices); components are added by the caller.
    Object& createObject(const std::string& name, Vec3 position);
    void destroy(Object& object);
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

    // Calls every behaviour of `to` that has the method; nothing when none has.
    void sendMessage(const Object* from, Object& to, std::string_view method, std::int32_t arg = 0);
    // Calls one behaviour's method by name (buttons, animation events); false if it has none.
    bool call(Behaviour& behaviour, std::string_view method, std::int32_t arg = 0);
    // Calls the method on every behaviour of the object that has it, traced as "call"
    // (animation events).
    void callAll(Object& object, std::string_view method);
    void invoke(Behaviour& behaviour, std::string_view method, double seconds);
    // Loads the scene at the end of this frame; the first request of a frame wins.
    void loadScene(std::string_view name);

    Random& random() { return random_; }
    const InputSnapshot& input() const { return input_; }
    Store& store() { return *services_.store; }
    Assets& assets() { return *services_.assets; }
    AudioSink& audio() { return *audio_; }
    Trace& trace() { return *trace_; }
    PhysicsWorld& physics() { return *physics_; }
    ComponentContext& componentContext();

    const LaunchOptions& launchOptions() const { return services_.launch; }

    // Logs a behaviour's fault once, naming the object and the behaviour.
    void reportFault(const Behaviour& behaviour, std::string_view what);
    // Every warning of a running game goes through here: stderr, prefixed "varkun: ".
    void warn(const std::string& line);
    // The same, but a line already said is not said again (faults that repeat every frame).
    void warnOnce(const std::string& line);

private:
    struct PendingCall {
        std::int64_t dueFrame;
        std::uint64_t order;
        ObjectId object;
        Behaviour* behaviour;
        std::string method;
    };

    Object& build(const ObjectSpec& spec);
    void applyComponents(Object& object, const ObjectSpec& spec);
    void applyBehaviours(Object& object, const ObjectSpec& spec);
    ReferenceResolver liveResolver() const;
    void buildScene(const std::string& name);
    void removeObject(Object& object);
    void runStarts();
    void dispatchContacts();
    static bool colliderLive(const Object& o, std::uint32_t index);
    void dispatchButtons();
    void runUpdates();
    void advanceAnimators();
    void runDueCalls();
    void removeDestroyed();
    void commitStore();
    void guarded(Behaviour& b, std::string_view what, auto&& fn);
    void reportBuildErrors(const std::vector<AssetError>& errors);

    GameServices services_;
    std::unique_ptr<Assets> ownAssets_;
    std::unique_ptr<BehaviourRegistry> ownRegistry_;
    std::unique_ptr<Store> ownStore_;
    std::unique_ptr<AudioSink> silentAudio_;
    AudioSink* audio_;
    std::unique_ptr<Trace> noTrace_;
    Trace* trace_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<ComponentHost> components_;
    Random random_;
    InputSnapshot input_;

    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    std::unordered_map<ObjectId, Object*> byId_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<ObjectId> newObjects_;  // built since the last start step (play-on-start sounds)
    std::vector<PendingCall> calls_;
    std::vector<ContactEvent> contacts_;
    std::unordered_map<std::int32_t, Vec2> touchStarts_;  // world point where each touch began
    std::vector<std::pair<const Behaviour*, std::string>> faults_;
    std::unordered_set<std::string> warnedOnce_;

    ObjectId nextId_ = 1;
    std::uint64_t nextCallOrder_ = 0;
    std::int64_t frame_ = 0;
    std::uint64_t scenesBuilt_ = 0;
    std::string scene_;
    std::string requestedScene_;
    bool anyDestroyed_ = false;
    bool buildingFirstScene_ = false;  // the first scene counts as made before frame 1
};

}  // namespace vk
