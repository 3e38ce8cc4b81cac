#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/field_visitor.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics_world.hpp"
#include "tests/support/case_name.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// An object as the physics world sees it, with no game around it: an id, a body and colliders,
// and the pose the world reads and writes back.
struct Thing {
    explicit Thing(vk::ObjectId id) : ident(id) {}
    vk::ObjectId ident;
    std::unique_ptr<vk::Body> body;
    std::vector<vk::Collider> colliders;
    bool on = true;
    vk::Vec3 at{};
    float degrees = 0.0f;
    bool teleported = true;  // a new object is placed where it was made

    vk::ObjectId id() const { return ident; }
    vk::Vec3 position() const { return at; }
    float rotation() const { return degrees; }
    bool active() const { return on; }
    void setActive(bool active) { on = active; }
    // Moving it by hand moves its body there (a teleport), as for an object of the game.
    void setPosition(vk::Vec3 p) {
        at = p;
        teleported = true;
    }
    void setRotation(float d) {
        degrees = d;
        teleported = true;
    }
    vk::BodyLink link() { return vk::BodyLink{ident, &body, &colliders, &on, &at, &degrees, &teleported}; }
};

// A handful of objects driven straight through a physics world, one step per frame.
class PhysicsScene : public ::testing::Test {
protected:
    vk::PhysicsWorld physics;
    std::vector<std::unique_ptr<Thing>> objects;
    std::vector<vk::ContactEvent> events;
    vk::ObjectId nextId = 1000;

    vk::PhysicsWorld& world() { return physics; }

    Thing& make(vk::Vec3 at, bool withBody) {
        objects.push_back(std::make_unique<Thing>(nextId++));
        Thing& o = *objects.back();
        o.setPosition(at);
        if (withBody) o.body = std::make_unique<vk::Body>();
        return o;
    }
    static vk::Collider box(vk::Vec2 size, bool trigger = false) {
        vk::Collider c;
        c.shape = vk::ColliderShape::Box;
        c.size = size;
        c.trigger = trigger;
        return c;
    }
    static vk::Collider circle(float radius, bool trigger = false) {
        vk::Collider c;
        c.shape = vk::ColliderShape::Circle;
        c.radius = radius;
        c.trigger = trigger;
        return c;
    }
    // A static ground, top at y = 0, wide enough for everything here.
    Thing& ground() {
        Thing& g = make({0.0f, -1.0f, 0.0f}, false);
        g.colliders.push_back(box({200.0f, 2.0f}));
        world().add(g.link());
        return g;
    }
    // A dynamic unit box, already added.
    Thing& crate(vk::Vec3 at) {
        Thing& o = make(at, true);
        o.colliders.push_back(box({1.0f, 1.0f}));
        world().add(o.link());
        return o;
    }
    // Steps n frames; returns the events of those frames (also kept in `events`).
    std::vector<vk::ContactEvent> run(int frames) {
        std::vector<vk::ContactEvent> got;
        for (int i = 0; i < frames; ++i) world().step(kDt, got);
        events.insert(events.end(), got.begin(), got.end());
        return got;
    }
    static bool pairs(const vk::ContactEvent& e, const Thing& x, const Thing& y) {
        return (e.a == x.id() && e.b == y.id()) || (e.a == y.id() && e.b == x.id());
    }
};

TEST_F(PhysicsScene, FallingBodyBeginsOneCollisionWithTheGround) {
    Thing& g = ground();
    Thing& c = crate({0.0f, 5.0f, 2.0f});

    auto got = run(180);

    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(pairs(got[0], g, c));
    EXPECT_FALSE(got[0].trigger);
    // Resting on top of the ground; z is ours, physics never touches it.
    EXPECT_NEAR(c.position().y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(c.position().z, 2.0f);
    EXPECT_NEAR(c.body->velocity().y, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(g.position().y, -1.0f);
}

// Where the trigger sits relative to a crate resting on the ground at x = 0. The offset alone decides
// whether it overlaps, so shape, size and offset must all reach Box2D as they are.
struct TriggerCase {
    const char* name;
    vk::Collider collider;
    vk::Vec2 objectAt;
    bool overlaps;
};

class TriggerOverlap : public PhysicsScene, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerOverlap, ReportsOneTriggerEventWhenItOverlaps) {
    const TriggerCase& tc = GetParam();
    Thing& g = ground();
    Thing& c = crate({0.0f, 0.5f, 0.0f});
    Thing& t = make({tc.objectAt.x, tc.objectAt.y, 0.0f}, false);
    t.colliders.push_back(tc.collider);
    world().add(t.link());

    run(30);

    std::vector<vk::ContactEvent> withTrigger;
    for (const auto& e : events)
        if (e.a == t.id() || e.b == t.id()) withTrigger.push_back(e);
    if (tc.overlaps) {
        ASSERT_EQ(withTrigger.size(), 1u);
        EXPECT_TRUE(pairs(withTrigger[0], t, c));
        EXPECT_TRUE(withTrigger[0].trigger);
    } else {
        EXPECT_TRUE(withTrigger.empty());
    }
    // A trigger never pushes: the crate stays where it rests.
    EXPECT_NEAR(c.position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(c.position().y, 0.5f, 0.02f);
    (void)g;
}

vk::Collider withOffset(vk::Collider c, vk::Vec2 offset) {
    c.offset = offset;
    return c;
}
vk::Collider trigBox(vk::Vec2 size, vk::Vec2 offset = {}) {
    vk::Collider c;
    c.size = size;
    c.offset = offset;
    c.trigger = true;
    return c;
}
vk::Collider trigCircle(float r) {
    vk::Collider c;
    c.shape = vk::ColliderShape::Circle;
    c.radius = r;
    c.trigger = true;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerOverlap,
    ::testing::Values(
        TriggerCase{"BoxOnCrate", trigBox({1.0f, 1.0f}), {0.3f, 0.5f}, true},
        TriggerCase{"CircleOnCrate", trigCircle(0.4f), {0.0f, 1.2f}, true},
        TriggerCase{"BoxBesideCrate", trigBox({1.0f, 1.0f}), {3.0f, 0.5f}, false},
        // Size is the full width: 4 wide at x = 2.2 spans 0.2..4.2 and reaches the
        // crate (-0.5..0.5); at x = 3 it spans 1..5 and falls short.
        TriggerCase{"WideBoxReaches", trigBox({4.0f, 1.0f}), {2.2f, 0.5f}, true},
        TriggerCase{"WideBoxFallsShort", trigBox({4.0f, 1.0f}), {3.0f, 0.5f}, false},
        TriggerCase{"OffsetBringsItOn", withOffset(trigBox({1.0f, 1.0f}), {-5.0f, 0.0f}), {5.0f, 0.5f}, true},
        TriggerCase{"OffsetTakesItOff", withOffset(trigCircle(0.4f), {0.0f, 5.0f}), {0.0f, 0.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, DisabledColliderReportsNothingAndReenablingReportsAgain) {
    ground();
    Thing& c = crate({0.0f, 0.5f, 0.0f});
    run(20);
    events.clear();

    Thing& t = make({0.0f, 0.5f, 0.0f}, false);
    t.colliders.push_back(box({2.0f, 2.0f}, true));
    t.colliders[0].enabled = false;
    world().add(t.link());
    EXPECT_TRUE(run(30).empty());

    t.colliders[0].enabled = true;
    auto got = run(1);  // the very next step, not a frame late
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(pairs(got[0], t, c));
    EXPECT_TRUE(got[0].trigger);

    // Off again while overlapping, then on: a fresh begin each time it comes back.
    t.colliders[0].enabled = false;
    EXPECT_TRUE(run(5).empty());
    t.colliders[0].enabled = true;
    EXPECT_EQ(run(5).size(), 1u);
}

// A collider resized by game code: new overlaps begin at the next step, a touch that goes on is
// not begun again, and one the new size loses ends without a word.
struct ResizeCase {
    const char* name;
    vk::Collider before;
    vk::Collider after;
    int beginsBefore;
    int beginsAfter;
    int beginsBack;  // when set back to `before`: a fresh begin only if the resize let go
};

class ColliderResize : public PhysicsScene, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ColliderResize, ContactsFollowTheNewSize) {
    const ResizeCase& rc = GetParam();
    ground();
    Thing& c = crate({0.0f, 0.5f, 0.0f});
    Thing& t = make({3.0f, 0.5f, 0.0f}, false);  // the crate spans x -0.5 to 0.5
    t.colliders.push_back(rc.before);
    world().add(t.link());
    auto withTrigger = [&](const std::vector<vk::ContactEvent>& got) {
        int n = 0;
        for (const auto& e : got) n += pairs(e, t, c) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(withTrigger(run(30)), rc.beginsBefore);
    t.colliders[0] = rc.after;
    EXPECT_EQ(withTrigger(run(1)), rc.beginsAfter) << "the very next step";
    EXPECT_EQ(withTrigger(run(30)), 0);
    t.colliders[0] = rc.before;
    EXPECT_EQ(withTrigger(run(1)), rc.beginsBack) << "back to the first size";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderResize,
    ::testing::Values(ResizeCase{"GrownBoxReaches", trigBox({1, 1}), trigBox({6, 1}), 0, 1, 0},
                      ResizeCase{"ShiftedBoxReaches", trigBox({1, 1}), trigBox({1, 1}, {-3, 0}), 0, 1, 0},
                      ResizeCase{"GrownCircleReaches", trigCircle(0.5f), trigCircle(3.0f), 0, 1, 0},
                      ResizeCase{"ShrunkBoxLetsGo", trigBox({8, 1}), trigBox({1, 1}), 1, 0, 1},
                      ResizeCase{"ShrunkCircleLetsGo", trigCircle(3.0f), trigCircle(0.5f), 1, 0, 1},
                      ResizeCase{"GrownTouchingBoxKeepsItsTouch", trigBox({8, 1}), trigBox({10, 1}), 1, 0, 0},
                      ResizeCase{"GrownTouchingCircleKeepsItsTouch", trigCircle(3.0f), trigCircle(4.0f), 1, 0,
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, AResizedRestingBodyStaysOnTheGroundWithoutASecondBegin) {
    Thing& g = ground();
    Thing& c = crate({0.0f, 0.5f, 0.0f});
    run(30);
    events.clear();
    c.colliders[0].size = {3.0f, 1.0f};  // as a runner widening its box on the ground
    EXPECT_TRUE(run(30).empty());
    EXPECT_NEAR(c.position().y, 0.5f, 0.02f);
    c.colliders[0].size = {3.0f, 0.5f};  // now it drops a quarter unit and lands again
    auto got = run(30);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(pairs(got[0], g, c));
    EXPECT_NEAR(c.position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsScene, DisabledSolidColliderLetsABodyFallThrough) {
    Thing& g = ground();
    g.colliders[0].enabled = false;
    Thing& c = crate({0.0f, 2.0f, 0.0f});

    EXPECT_TRUE(run(60).empty());
    EXPECT_LT(c.position().y, -2.0f);
}

TEST_F(PhysicsScene, TeleportedStaticTriggerBeginsContactWithRestingBody) {
    ground();
    Thing& c = crate({0.0f, 0.5f, 0.0f});
    Thing& t = make({30.0f, 0.5f, 0.0f}, false);  // colliders, no body: static
    t.colliders.push_back(box({1.0f, 1.0f}, true));
    world().add(t.link());
    run(120);  // long enough that a sleeping world would have put the crate to sleep
    events.clear();

    t.setPosition({0.0f, 0.5f, 0.0f});
    auto got = run(1);

    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(pairs(got[0], t, c));
    EXPECT_TRUE(got[0].trigger);
    EXPECT_TRUE(run(30).empty());  // still overlapping: no second begin
}

TEST_F(PhysicsScene, InactiveObjectHasNoContactsUntilActivated) {
    ground();
    Thing& c = crate({0.0f, 0.5f, 0.0f});
    run(10);
    Thing& t = make({0.0f, 0.5f, 0.0f}, false);
    t.colliders.push_back(box({1.0f, 1.0f}, true));
    t.setActive(false);
    world().add(t.link());
    events.clear();

    EXPECT_TRUE(run(10).empty());
    t.setActive(true);
    auto got = run(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(pairs(got[0], t, c));
}

// Δv = F/m·dt each step; Box2D integrates velocity before position, so after n steps
// x = a·dt²·n(n+1)/2.
struct ForceCase {
    float mass;
    vk::Vec2 force;
};

class ContinuousForce : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ContinuousForce, MovesTheBodyByForceOverMass) {
    const ForceCase& fc = GetParam();
    Thing& o = make({0.0f, 0.0f, 0.0f}, true);
    o.colliders.push_back(box({1.0f, 2.0f}));
    o.colliders.push_back(circle(0.5f));  // two shapes: the total must still be Body::mass
    o.body->mass = fc.mass;
    o.body->gravityScale = 0.0f;
    world().add(o.link());

    constexpr int n = 60;
    for (int i = 0; i < n; ++i) {
        o.body->addForce(fc.force);
        run(1);
    }

    const float ax = fc.force.x / fc.mass, ay = fc.force.y / fc.mass;
    EXPECT_NEAR(o.body->velocity().x, ax * kDt * n, 1e-3f);
    EXPECT_NEAR(o.body->velocity().y, ay * kDt * n, 1e-3f);
    const float k = kDt * kDt * n * (n + 1) / 2.0f;
    EXPECT_NEAR(o.position().x, ax * k, 1e-3f);
    EXPECT_NEAR(o.position().y, ay * k, 1e-3f);

    // The force is spent: without a new addForce the body coasts.
    const vk::Vec2 v = o.body->velocity();
    run(10);
    EXPECT_NEAR(o.body->velocity().x, v.x, 1e-4f);
    EXPECT_NEAR(o.body->velocity().y, v.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ContinuousForce,
                         ::testing::Values(ForceCase{1.0f, {4.0f, 0.0f}}, ForceCase{2.0f, {4.0f, 0.0f}},
                                           ForceCase{0.25f, {-1.0f, 3.0f}}),
                         [](const auto& info) {
                             using testing_support::numberName;
                             const ForceCase& c = info.param;
                             return "Mass" + numberName(c.mass) + "Force" + numberName(c.force.x) + "x" +
                                    numberName(c.force.y);
                         });

TEST_F(PhysicsScene, SetVelocityTakesEffectAndIsReadBackAfterTheStep) {
    Thing& o = make({1.0f, 2.0f, 3.0f}, true);
    o.colliders.push_back(box({1.0f, 1.0f}));
    world().add(o.link());
    run(1);

    o.body->setVelocity({3.0f, 4.0f});
    run(1);
    EXPECT_NEAR(o.body->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(o.body->velocity().y, 4.0f - 9.81f * kDt, 1e-4f);
    EXPECT_NEAR(o.position().x, 1.0f + 3.0f * kDt, 1e-4f);
    EXPECT_FLOAT_EQ(o.position().z, 3.0f);

    // Gravity keeps acting: the set velocity was taken once, not pinned.
    run(1);
    EXPECT_NEAR(o.body->velocity().y, 4.0f - 2.0f * 9.81f * kDt, 1e-4f);
}

TEST_F(PhysicsScene, GravityScaleAndDragAreTakenEveryStep) {
    Thing& o = make({0.0f, 0.0f, 0.0f}, true);
    o.colliders.push_back(box({1.0f, 1.0f}));
    world().add(o.link());
    run(1);
    EXPECT_NEAR(o.body->velocity().y, -9.81f * kDt, 1e-4f);

    o.body->gravityScale = 0.0f;
    o.body->setVelocity({2.0f, 0.0f});
    run(1);
    EXPECT_NEAR(o.body->velocity().y, 0.0f, 1e-5f);

    o.body->linearDrag = 5.0f;
    run(1);
    EXPECT_NEAR(o.body->velocity().x, 2.0f / (1.0f + kDt * 5.0f), 1e-4f);  // Box2D's damping
}

TEST_F(PhysicsScene, KinematicBodyMovesAtItsVelocityAndIgnoresGravity) {
    Thing& k = make({0.0f, 0.0f, 0.0f}, true);
    k.body->type = vk::BodyType::Kinematic;
    k.colliders.push_back(box({1.0f, 1.0f}));
    world().add(k.link());
    k.body->setVelocity({-6.0f, 0.0f});
    run(60);
    EXPECT_NEAR(k.position().x, -6.0f, 1e-3f);
    EXPECT_NEAR(k.position().y, 0.0f, 1e-5f);
}

TEST_F(PhysicsScene, RotationIsInDegrees) {
    Thing& g = ground();
    // Long thin bars turned upright (x -0.1..0.1 about their centre): a crate falling 0.8 to the side
    // passes them by. Flat, or turned 90 radians, a bar would be in the way. One bar is turned before
    // it enters the world, the other by a teleport afterwards.
    std::vector<Thing*> crates;
    for (float x : {0.0f, 10.0f}) {
        Thing& bar = make({x, 3.0f, 0.0f}, false);
        bar.colliders.push_back(box({4.0f, 0.2f}));
        if (x == 0.0f) bar.setRotation(90.0f);
        world().add(bar.link());
        if (x != 0.0f) bar.setRotation(90.0f);
        crates.push_back(&crate({x + 0.8f, 8.0f, 0.0f}));
    }
    auto got = run(180);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(pairs(got[0], g, *crates[0]) || pairs(got[0], g, *crates[1]));
    EXPECT_TRUE(pairs(got[1], g, *crates[0]) || pairs(got[1], g, *crates[1]));

    Thing& spinner = make({0.0f, 20.0f, 0.0f}, true);
    spinner.colliders.push_back(box({1.0f, 1.0f}));
    spinner.body->fixedRotation = false;
    spinner.body->gravityScale = 0.0f;
    world().add(spinner.link());
    spinner.body->setAngularVelocity(90.0f);
    run(60);
    EXPECT_NEAR(spinner.rotation(), 90.0f, 0.1f);
    EXPECT_NEAR(spinner.body->angularVelocity(), 90.0f, 1e-3f);
}

TEST_F(PhysicsScene, RemovingBodiesKeepsTheOthersIntact) {
    Thing& g = ground();
    Thing& a = crate({-3.0f, 3.0f, 0.0f});
    Thing& b = crate({0.0f, 3.0f, 0.0f});
    Thing& c = crate({3.0f, 3.0f, 0.0f});
    ASSERT_EQ(world().bodyCount(), 4u);

    world().remove(a.id());
    world().remove(c.id());  // was moved into a's place
    world().remove(a.id());  // unknown now: nothing happens
    Thing stranger(1);
    world().remove(stranger.id());
    EXPECT_EQ(world().bodyCount(), 2u);

    auto got = run(120);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(pairs(got[0], g, b));
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(a.position().y, 3.0f);  // gone from the world: never moved again
    EXPECT_FLOAT_EQ(c.position().y, 3.0f);
}

TEST_F(PhysicsScene, ObjectsWithoutBodyOrCollidersAreIgnored) {
    Thing& plain = make({0.0f, 0.0f, 0.0f}, false);
    world().add(plain.link());
    EXPECT_EQ(world().bodyCount(), 0u);
    Thing& c = crate({0.0f, 0.0f, 0.0f});
    world().add(c.link());  // again: rebuilt, not doubled
    EXPECT_EQ(world().bodyCount(), 1u);
}

TEST(PhysicsBodyType, ParsesTheThreeWordsAndRejectsOthers) {
    struct Case {
        const char* word;
        bool ok;
        vk::BodyType expect;
    };
    const Case cases[] = {
        {"static", true, vk::BodyType::Static},   {"kinematic", true, vk::BodyType::Kinematic},
        {"dynamic", true, vk::BodyType::Dynamic}, {"Dynamic", false, vk::BodyType::Kinematic},
        {"", false, vk::BodyType::Kinematic},     {"2", false, vk::BodyType::Kinematic}};
    for (const Case& c : cases) {
        vk::BodyType t = vk::BodyType::Kinematic;
        EXPECT_EQ(vk::parseBodyType(c.word, t), c.ok) << c.word;
        EXPECT_EQ(t, c.expect) << c.word;
    }
}

// Writes given values into the fields it is shown and records what it saw.
class MapVisitor : public vk::FieldVisitor {
public:
    std::map<std::string, std::string> strings, seenStrings;
    std::map<std::string, float> floats;
    std::map<std::string, bool> bools;
    std::vector<std::string> order;

    void operator()(const char* n, bool& v) override {
        order.push_back(n);
        if (auto it = bools.find(n); it != bools.end()) v = it->second;
    }
    void operator()(const char* n, std::int32_t&) override { order.push_back(n); }
    void operator()(const char* n, float& v) override {
        order.push_back(n);
        if (auto it = floats.find(n); it != floats.end()) v = it->second;
    }
    void operator()(const char* n, std::string& v) override {
        order.push_back(n);
        seenStrings[n] = v;
        if (auto it = strings.find(n); it != strings.end()) v = it->second;
    }
    void operator()(const char* n, vk::Vec2&) override { order.push_back(n); }
    void operator()(const char* n, vk::Vec3&) override { order.push_back(n); }
    void operator()(const char* n, vk::Color&) override { order.push_back(n); }
    void operator()(const char* n, vk::ObjectRef&) override { order.push_back(n); }
    void operator()(const char* n, vk::TemplateRef&) override { order.push_back(n); }
    void operator()(const char* n, vk::ClipRef&) override { order.push_back(n); }
    void operator()(const char* n, vk::SpriteRef&) override { order.push_back(n); }
    void operator()(const char* n, vk::TextRef&) override { order.push_back(n); }
};

TEST(PhysicsBodyFields, LoadsEveryFieldAndShowsTheTypeAsAWord) {
    vk::Body b;
    b.type = vk::BodyType::Static;
    MapVisitor v;
    v.strings["type"] = "kinematic";
    v.floats = {{"mass", 3.0f}, {"gravityScale", 0.5f}, {"linearDrag", 2.0f}};
    v.bools["fixedRotation"] = false;
    b.fields(v);

    EXPECT_EQ(v.seenStrings["type"], "static");
    EXPECT_EQ(b.type, vk::BodyType::Kinematic);
    EXPECT_FLOAT_EQ(b.mass, 3.0f);
    EXPECT_FLOAT_EQ(b.gravityScale, 0.5f);
    EXPECT_FLOAT_EQ(b.linearDrag, 2.0f);
    EXPECT_FALSE(b.fixedRotation);
    EXPECT_EQ(v.order,
              (std::vector<std::string>{"type", "mass", "gravityScale", "linearDrag", "fixedRotation"}));

    MapVisitor bad;
    bad.strings["type"] = "floaty";
    b.fields(bad);
    EXPECT_EQ(b.type, vk::BodyType::Kinematic);
}

}  // namespace
