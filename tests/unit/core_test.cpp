// The frame order, objects, messages, delayed calls and scene loads of the core.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/object_drawing.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/store/store.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

// Shared by all Probe and Quiet objects, whichever world they are in. World::boot clears it, so a
// test reads only what came after its own boot.
std::vector<std::string> gLog;

// A game's own options, as the app would hand them over.
struct ProbeOptions {
    // Being optional, it keeps "not given" apart from a given count of 0.
    std::optional<std::int32_t> firstCount;
};

// Logs its lifecycle so tests can check the order of a frame.
class Probe : public vk::Behaviour {
public:
    std::string label;
    std::int32_t count = 0;
    vk::TemplateRef spawn;
    vk::ObjectRef other;
    float speed = 0.0f;
    bool dieOnUpdate = false;
    bool spawnOnStart = false;
    vk::Color startTint{1, 1, 1, 1};

    // These names are the keys a scene writes under "fields". Each member is handed over by
    // reference, so a load can write into it.
    void fields(vk::FieldVisitor& v) override {
        v("label", label);
        v("count", count);
        v("spawn", spawn);
        v("other", other);
        v("speed", speed);
        v("dieOnUpdate", dieOnUpdate);
        v("spawnOnStart", spawnOnStart);
        v("startTint", startTint);
    }
    void start() override {
        gLog.push_back("start " + label + " @" + frame());
        // Making the child inside start() is what lets a test see whether it starts in the same
        // frame.
        if (spawnOnStart) Spawn();
        // Many test objects have neither a sprite nor a body, so both are checked before use.
        if (sprite()) sprite()->setTint(startTint);
        if (body()) body()->setVelocity({speed, 0});
        // The scene's fields are bound before start() runs, so a given option replaces the scene's
        // count.
        if (const auto first = gameOptions<ProbeOptions>().firstCount) count = *first;
    }
    void update() override {
        // Starting from 0, the count equals the number of updates, plus whatever Add or the
        // options put in. Several tests rely on that sum.
        ++count;
        gLog.push_back("update " + label + " @" + frame());
        if (dieOnUpdate) {
            destroy();
            // destroy() does not end the method or the object at once; this line in the log proves
            // that the code after it still ran.
            gLog.push_back("after destroy " + label);
        }
    }
    void Ping() { gLog.push_back("ping " + label + " @" + frame()); }
    // The place is fixed, so a test can recognise it by y being 2.
    void Spawn() { instantiate(spawn, {1, 2, 0}); }
    void Later() { invoke("Ping", 3.0); }
    // 7.93 s is 475.8 frames, so the call is due 476 frames later.
    void Odd() { invoke("Ping", 8.0 - 0.07); }
    void Short() { invoke("Ping", 0.17); }  // 10.2 frames
    void Vanish() { destroy(); }
    void Doomed() { invoke("Vanish", 0.5); }
    // "Pnig" must stay out of the registry below, as the warning for a missing method depends on
    // it.
    void Misspelt() { invoke("Pnig", 1.0); }
    void Go() { game().loadScene("second"); }
    void GoElsewhere() { game().loadScene("third"); }
    void Add(std::int32_t n) { count += n; }
    void Throw() { throw std::runtime_error("boom"); }

private:
    std::string frame() const { return std::to_string(game().frameNumber()); }
};

// A second type with a method Probe lacks, to show that a message reaches only those that have it.
class Quiet : public vk::Behaviour {
public:
    void Other() { gLog.push_back("quiet other"); }
};

vk::BehaviourRegistry makeRegistry() {
    vk::BehaviourRegistry r;
    // Messages and delayed calls find a method by the name given here, so a method left out of
    // this table can't be reached by either.
    r.add<Probe>("Probe", {{"Ping", vk::method<&Probe::Ping>()},
                           {"Spawn", vk::method<&Probe::Spawn>()},
                           {"Later", vk::method<&Probe::Later>()},
                           {"Odd", vk::method<&Probe::Odd>()},
                           {"Short", vk::method<&Probe::Short>()},
                           {"Vanish", vk::method<&Probe::Vanish>()},
                           {"Doomed", vk::method<&Probe::Doomed>()},
                           {"Misspelt", vk::method<&Probe::Misspelt>()},
                           {"Go", vk::method<&Probe::Go>()},
                           {"GoElsewhere", vk::method<&Probe::GoElsewhere>()},
                           {"Add", vk::method<&Probe::Add>(-1000, 1000)},
                           {"Throw", vk::method<&Probe::Throw>()}});
    r.add<Quiet>("Quiet", {{"Other", vk::method<&Quiet::Other>()}});
    return r;
}

// Builds the JSON of one object with a Probe, using the name as its label too. Extra fields are
// given without a leading comma: "count": 41 is put after the label with a comma added here.
// Nothing is escaped, so names must not hold quotes.
std::string probe(const std::string& name, const std::string& fields = "", bool persistent = false) {
    return R"({"name": ")" + name + R"(", "persistent": )" + (persistent ? "true" : "false") +
           R"(, "behaviours": [{"type": "Probe", "fields": {"label": ")" + name + "\"" +
           (fields.empty() ? "" : ", " + fields) + "}}]}";
}

// Puts a comma before each object but the first; an empty list gives a scene without objects.
std::string scene(const std::vector<std::string>& objects) {
    std::string s = R"({"objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) s += (i ? "," : "") + objects[i];
    return s + "]}";
}

// A game with all it needs. The game holds pointers to the assets, registry, store and trace, so
// it is declared after them and destroyed before them.
struct World {
    testing_support::TempAssets files;
    vk::BehaviourRegistry registry = makeRegistry();
    vk::Assets assets;
    vk::MemoryStore store;
    vk::Trace trace;
    std::unique_ptr<vk::Game> game;
    std::vector<std::string> warnings;
    std::any gameOptions;

    // Write the files, add extra behaviours and set the options before calling this, since they
    // are read here. No frame is run, so the first call of frames(1) is frame 1. A failed ASSERT
    // leaves only boot, not the test that called it.
    void boot(const std::string& first = "main") {
        auto errors = files.load(assets, registry);
        ASSERT_TRUE(errors.empty()) << errors.front();
        trace.open(files.file("trace.jsonl"));
        vk::GameServices s;
        s.assets = &assets;
        s.registry = &registry;
        s.store = &store;
        s.trace = &trace;
        s.gameOptions = gameOptions;
        // The callback keeps a pointer to this World, which therefore must not be moved or copied
        // once booted.
        s.onWarning = [this](const std::string& line) { warnings.push_back(line); };
        game = std::make_unique<vk::Game>(s);
        gLog.clear();
        ASSERT_TRUE(game->start(first));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frame({});
    }
    // Neither lookup is checked, so the object must exist and have a Probe. The same goes for the
    // object in send().
    Probe& probeOf(const std::string& name) { return *game->find(name)->behaviour<Probe>(); }
    // The message is delivered during this call, between two frames, and has no sender.
    void send(const std::string& name, const std::string& method, std::int32_t arg = 0) {
        game->sendMessage(nullptr, *game->find(name), method, arg);
    }
    std::string traceText() {
        // The trace is still open while it is read. Flushing all C output streams brings lines
        // still in a buffer into the file first.
        std::fflush(nullptr);
        std::ifstream in(files.file("trace.jsonl"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

bool contains(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Both starts come before either update; it is not start and update for one object and then for
// the other.
TEST(Frame, StartsComeBeforeTheFirstUpdateInCreationOrder) {
    World w;
    w.files.write("scenes/main.json", scene({probe("a"), probe("b")}));
    w.boot();
    w.frames(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"start a @1", "start b @1", "update a @1", "update b @1",
                                              "update a @2", "update b @2"}));
}

TEST(Frame, AnInstanceStartsAndUpdatesFromTheFrameAfterItWasMade) {
    World w;
    w.files.write("templates/child.json", probe("child"));
    w.files.write("scenes/main.json", scene({probe("a", R"("spawn": "child")")}));
    w.boot();
    w.frames(1);
    w.send("a", "Spawn");  // between frames 1 and 2, as a message would
    // The new object can be found at once, although its start() has not run yet.
    ASSERT_NE(w.game->find("child"), nullptr);
    EXPECT_EQ(w.game->find("child")->position().y, 2.0f);
    gLog.clear();
    w.frames(1);
    // The child's start comes ahead of all updates of frame 2, but its update follows that of "a",
    // which was made earlier.
    EXPECT_EQ(gLog, (std::vector<std::string>{"start child @2", "update a @2", "update child @2"}));
    EXPECT_NE(w.traceText().find(R"("ev":"spawn")"), std::string::npos);
}

// Unlike an instance made between frames, this one gets its start in one frame and its first
// update in the next.
TEST(Frame, AnObjectMadeByAStartStartsAtOnceButUpdatesNextFrame) {
    World w;
    w.files.write("templates/child.json", probe("child"));
    w.files.write("scenes/main.json", scene({probe("a", R"("spawn": "child", "spawnOnStart": true)")}));
    w.boot();
    w.frames(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"start a @1", "start child @1", "update a @1", "update a @2",
                                              "update child @2"}));
}

TEST(Frame, DestroyTakesEffectAtTheEndOfTheFrame) {
    World w;
    w.files.write("scenes/main.json", scene({probe("a", R"("dieOnUpdate": true)"), probe("b")}));
    w.boot();
    w.frames(1);
    EXPECT_TRUE(contains(gLog, "after destroy a"));
    EXPECT_TRUE(contains(gLog, "update b @1"));  // later behaviours of the same frame still run
    EXPECT_EQ(w.game->find("a"), nullptr);
    EXPECT_NE(w.game->find("b"), nullptr);
    EXPECT_NE(w.traceText().find(R"("ev":"destroy")"), std::string::npos);
}

TEST(Frame, DelayedCallsAreDueByWholeFramesAtSixtyPerSecond) {
    struct Case {
        const char* method;
        int framesLater;
    };
    // 0.17 s is 10.2 frames: due at the next whole frame, not the nearest.
    for (Case c : {Case{"Later", 180}, Case{"Odd", 476}, Case{"Short", 11}}) {
        World w;
        w.files.write("scenes/main.json", scene({probe("a")}));
        w.boot();
        w.frames(10);
        w.send("a", c.method);  // scheduled at frame 10
        gLog.clear();
        // Stops one frame short of the due frame, so that both sides of the limit are checked.
        w.frames(c.framesLater - 1);
        EXPECT_FALSE(contains(gLog, "ping a @" + std::to_string(10 + c.framesLater - 1))) << c.method;
        w.frames(1);
        EXPECT_TRUE(contains(gLog, "ping a @" + std::to_string(10 + c.framesLater))) << c.method;
    }
}

TEST(Frame, DelayedCallsGoWithTheirObject) {
    World w;
    w.files.write("scenes/main.json", scene({probe("a")}));
    w.boot();
    w.frames(1);
    w.send("a", "Later");
    w.game->destroy(*w.game->find("a"));
    // The call would have come due after 180 frames, so 200 are enough to show that it is gone.
    w.frames(200);
    for (const auto& line : gLog) EXPECT_EQ(line.find("ping"), std::string::npos) << line;
}

TEST(Frame, AnObjectDestroyedByADelayedCallIsGoneAtTheEndOfThatFrame) {
    World w;
    w.files.write("scenes/main.json", scene({probe("a"), probe("b")}));
    w.boot();
    w.frames(1);
    w.send("a", "Doomed");  // due 30 frames after frame 1
    // Half a second is 30 frames, so the last frame run here is 31, the very one in which the call
    // comes due.
    w.frames(30);
    EXPECT_EQ(w.game->find("a"), nullptr) << "still there after the frame its destroying call ran";
    // One update in frame 1 and 30 more: the other object missed none.
    EXPECT_EQ(w.probeOf("b").count, 31);
}

// Whatever a start sets on its body is taken by the physics step of the same frame.
TEST(Frame, WhatAStartSetsReachesThatFramesPhysicsStep) {
    World w;
    w.files.write("scenes/main.json", scene({R"({"name": "mover", "body": {"gravityScale": 0},
        "behaviours": [{"type": "Probe", "fields": {"label": "m", "speed": 6}}]})"}));
    w.boot();
    w.frames(1);
    // A velocity taken only by the next step would leave the object at 0 here. Gravity is switched
    // off for it, so the set speed alone moves it.
    EXPECT_NEAR(w.game->find("mover")->position().x, 0.1f, 1e-4f);  // 6 units/s for one frame
}

TEST(Frame, AnInvokeOfAMissingMethodIsSaidOnceWithObjectAndName) {
    World w;
    w.files.write("scenes/main.json", scene({probe("a")}));
    w.boot();
    w.frames(1);
    // Sent twice, so the same missing method is asked for twice while only one warning may come.
    w.send("a", "Misspelt");
    w.send("a", "Misspelt");
    w.send("a", "NoSuchMessage");  // a message nobody answers is silent by design
    // The delay is one second, 60 frames, so both calls are well past due by the end.
    w.frames(120);
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_NE(w.warnings[0].find("\"a\""), std::string::npos) << w.warnings[0];
    EXPECT_NE(w.warnings[0].find("\"Pnig\""), std::string::npos) << w.warnings[0];
}

TEST(Frame, BehavioursSeeTheGameOptions) {
    World w;
    w.gameOptions = ProbeOptions{37};
    w.files.write("scenes/main.json", scene({probe("a")}));
    w.boot();
    w.frames(1);
    EXPECT_EQ(w.probeOf("a").count, 38);  // the given count at start, plus one update

    // Options of another type read as none given.
    World other;
    // A plain number instead of ProbeOptions: the Probe must then see an empty option and keep its
    // own count, which one update brings to 1.
    other.gameOptions = 37;
    other.files.write("scenes/main.json", scene({probe("a")}));
    other.boot();
    other.frames(1);
    EXPECT_EQ(other.probeOf("a").count, 1);
}

// A disabled collider has no contacts, even those begun in the step before it was disabled.
class Toucher : public vk::Behaviour {
public:
    std::int32_t touches = 0;
    void fields(vk::FieldVisitor& v) override { v("touches", touches); }
    void onTriggerEnter(const vk::Contact&) override {
        ++touches;
        // Both boxes overlap the blade from the outset, so two contacts begin in the same step.
        // Disabling the collider in the first callback must keep the second from arriving.
        setColliderEnabled(vk::ColliderShape::Box, false);
    }
};

TEST(Frame, AColliderDisabledInAContactCallbackTouchesNothingMore) {
    World w;
    // The type has to be registered before boot, because loading the scene checks behaviour names
    // against the registry.
    w.registry.add<Toucher>("Toucher");
    w.files.write("scenes/main.json",
                  scene({
                      R"({"name": "blade", "colliders": [{"shape": "box", "size": [4, 1],
                                             "trigger": true}], "behaviours": [{"type": "Toucher"}]})",
                      R"({"name": "left", "position": [-1, 0, 0], "body": {"gravityScale": 0},
                                             "colliders": [{"shape": "box"}]})",
                      R"({"name": "right", "position": [1, 0, 0], "body": {"gravityScale": 0},
                                             "colliders": [{"shape": "box"}]})",
                  }));
    w.boot();
    w.frames(3);
    EXPECT_EQ(w.game->find("blade")->behaviour<Toucher>()->touches, 1);
}

// Both scenes hold a persistent "keeper". The load must keep the living one, not add the new
// scene's copy, and must drop the call still pending for "a".
TEST(Scenes, ALoadDropsPendingCallsAndKeepsOnePersistentObject) {
    World w;
    w.files.write("scenes/main.json", scene({probe("keeper", "", true), probe("a")}));
    w.files.write("scenes/second.json", scene({probe("keeper", "", true), probe("b")}));
    w.files.write("scenes/third.json", scene({probe("c")}));
    w.boot();
    w.frames(1);
    w.send("a", "Later");
    // Marks the living object: its count is 1 after the first frame and 6 after this, while a
    // fresh copy would begin again from 0.
    w.send("keeper", "Add", 5);
    w.send("a", "Go");
    w.send("a", "GoElsewhere");  // the first request of the frame wins
    w.frames(1);
    EXPECT_EQ(w.game->sceneName(), "second");
    EXPECT_EQ(w.game->find("a"), nullptr);
    ASSERT_NE(w.game->find("b"), nullptr);
    int keepers = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& o : w.game->objects()) keepers += o->name == "keeper";
    EXPECT_EQ(keepers, 1);
    EXPECT_GE(w.probeOf("keeper").count, 5);  // the same object, not a fresh copy
    // Longer than the 180 frames of the pending call, so it would have shown up if the load had
    // kept it.
    w.frames(250);
    for (const auto& line : gLog) EXPECT_EQ(line.find("ping"), std::string::npos) << line;
    EXPECT_NE(w.traceText().find(R"("ev":"scene","name":"second")"), std::string::npos);
}

// One object with two Probes and a Quiet between them. "Ping" must reach both Probes in the order
// they are listed, and the unknown name must pass without a warning.
TEST(Messages, ReachEveryBehaviourThatHasTheMethodAndNothingElse) {
    World w;
    w.files.write("scenes/main.json",
                  scene({R"({"name": "both", "behaviours": [{"type": "Probe", "fields": {"label": "p"}},
                                                            {"type": "Quiet"},
                                                            {"type": "Probe", "fields": {"label": "q"}}]})"}));
    w.boot();
    w.frames(1);
    gLog.clear();
    w.send("both", "Ping");
    w.send("both", "Other");
    w.send("both", "NoSuchMethod");
    w.send("both", "Add", 7);
    EXPECT_EQ(gLog, (std::vector<std::string>{"ping p @1", "ping q @1", "quiet other"}));
    EXPECT_TRUE(w.warnings.empty()) << w.warnings.front();
    EXPECT_EQ(w.probeOf("both").count, 8);  // one update plus the argument
}

TEST(Messages, AFaultingBehaviourIsReportedAndTheGameGoesOn) {
    World w;
    w.files.write("scenes/main.json", scene({probe("a")}));
    w.boot();
    w.frames(1);
    // Capturing has to begin before the messages, since the fault is reported on stderr while they
    // are delivered.
    testing::internal::CaptureStderr();
    w.send("a", "Throw");
    w.send("a", "Throw");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Probe"), std::string::npos);
    EXPECT_NE(err.find("\"a\""), std::string::npos);
    // The first and last place of the word are the same, so the second throw added no report of
    // its own.
    EXPECT_EQ(err.find("failed"), err.rfind("failed"));  // once
    w.frames(1);
    // One update before the faults and one after: a behaviour that threw keeps being updated.
    EXPECT_EQ(w.probeOf("a").count, 2);
}

// No picture shows an object before its start() ran.
const char* kDotSheet = "ppu 16\ncolor w #ffffff\nframe dot\nw\n";

// An object whose start() turns its sprite black, so a black quad shows that the start ran before
// drawing. It names the template "child", so a test using it must write that template or the load
// reports an error.
std::string tinted(const std::string& name) {
    return R"({"name": ")" + name + R"(", "sprite": {"picture": "dot"},
        "behaviours": [{"type": "Probe", "fields": {"label": ")" +
           name + R"(", "spawn": "child", "startTint": [0, 0, 0, 1]}}]})";
}

// Builds the draw list from the game as it stands, without running a frame, and returns one tint
// for each quad in drawing order.
std::vector<vk::Color> drawnTints(World& w) {
    vk::DrawList list;
    vk::buildDrawList(*w.game, w.assets.atlas(), list);
    std::vector<vk::Color> tints;
    for (const auto& q : list.quads) tints.push_back(q.tint);
    return tints;
}

TEST(StartBeforeDraw, ALoadedSceneStartsInTheFrameThatBuiltItAndUpdatesFromTheNext) {
    World w;
    w.files.write("sprites/dot.sheet", kDotSheet);
    w.files.write("templates/child.json", tinted("child"));
    w.files.write("scenes/main.json", scene({probe("a")}));
    w.files.write("scenes/second.json", scene({tinted("b")}));
    w.boot();
    w.frames(1);
    w.send("a", "Go");
    gLog.clear();
    w.frames(1);  // frame 2 loads "second" at its end
    // The load comes after the updates of frame 2, so "b" gets its start in that frame but no
    // update until frame 3.
    EXPECT_EQ(gLog, (std::vector<std::string>{"update a @2", "start b @2"}));
    EXPECT_EQ(drawnTints(w), (std::vector<vk::Color>{{0, 0, 0, 1}})) << "drawn untinted, as before its start";
    w.frames(1);
    EXPECT_EQ(gLog.back(), "update b @3");
    EXPECT_NE(w.traceText().find(R"("f":2,"scene":"second","ev":"sprite")"), std::string::npos);
}

TEST(StartBeforeDraw, AnObjectMadeDuringAFrameIsDrawnFromItsStartOn) {
    World w;
    w.files.write("sprites/dot.sheet", kDotSheet);
    w.files.write("templates/child.json", tinted("child"));
    w.files.write("scenes/main.json", scene({tinted("a")}));
    w.boot();
    w.frames(1);
    w.send("a", "Spawn");  // between frames, as in any step after the starts
    // Two objects exist now, but only the one already started may give a quad.
    EXPECT_EQ(drawnTints(w).size(), 1u) << "the new object is drawn before its start";
    w.frames(1);
    EXPECT_EQ(drawnTints(w), (std::vector<vk::Color>{{0, 0, 0, 1}, {0, 0, 0, 1}}));
}

TEST(Fields, BindByNameIncludingReferences) {
    World w;
    w.files.write("templates/child.json", probe("child"));
    w.files.write(
        "scenes/main.json",
        scene({probe("a", R"("count": 41, "speed": 2.5, "spawn": "child", "other": "b")"), probe("b")}));
    w.boot();
    w.frames(1);
    Probe& p = w.probeOf("a");
    // The 41 from the scene plus the one update of the frame.
    EXPECT_EQ(p.count, 42);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.spawn.name, "child");
    EXPECT_EQ(p.other.id, w.game->find("b")->id());
}

TEST(Fields, EveryAssetFaultNamesTheFileAndThePlace) {
    struct Case {
        const char* what;
        std::string sceneText;
        // It is enough that one of the errors contains this text, so a case may cause others as
        // well.
        std::string expected;  // a part of the error text
    };
    std::vector<Case> cases = {
        {"malformed JSON", "{\"objects\": [\n{\"name\": }\n]}", "main.json:line 2: malformed JSON"},
        {"unknown behaviour", scene({R"({"name": "x", "behaviours": [{"type": "Nope"}]})"}),
         "main.json:/objects/0/behaviours/0/type: unknown behaviour \"Nope\" (known: Probe, Quiet)"},
        {"unknown field", scene({probe("x", R"("lable": "oops")")}),
         "main.json:/objects/0/behaviours/0/fields/lable: unknown field \"lable\" of Probe"},
        {"wrong type", scene({probe("x", R"("count": "many")")}),
         "main.json:/objects/0/behaviours/0/fields/count: expected a 32-bit integer"},
        {"missing template", scene({probe("x", R"("spawn": "ghost")")}),
         "main.json:/objects/0/behaviours/0/fields/spawn: no template \"ghost\""},
        {"missing object", scene({probe("x", R"("other": "nobody")")}),
         "main.json:/objects/0/behaviours/0/fields/other: no object named \"nobody\""},
        {"unknown object key", scene({R"({"name": "x", "colour": 3})"}),
         "main.json:/objects/0/colour: unknown object field \"colour\""},
    };
    for (const auto& c : cases) {
        World w;
        w.files.write("scenes/main.json", c.sceneText);
        // Loads directly instead of through boot(), which would fail the test on the errors wanted
        // here.
        auto errors = w.files.load(w.assets, w.registry);
        ASSERT_FALSE(errors.empty()) << c.what;
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": got " << errors.front();
    }
}

TEST(Random, SameSeedSameNumbersAndRangesKeepTheirBounds) {
    // Two generators with one seed must be drawn from in step: each round of the loop takes one
    // number from both.
    vk::Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        std::int32_t x = a.range(1, 7);
        EXPECT_EQ(x, b.range(1, 7));
        EXPECT_GE(x, 1);
        // The upper bound is excluded for integers, so 6 is the highest result; over 2000 draws
        // both 1 and 6 must turn up.
        EXPECT_LT(x, 7);
        sawLow = sawLow || x == 1;
        sawHigh = sawHigh || x == 6;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
    vk::Random c(1);
    for (int i = 0; i < 1000; ++i) {
        float f = c.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        // For floats the upper bound itself is allowed, unlike for integers.
        EXPECT_LE(f, 1.0f);
    }
}

}  // namespace
