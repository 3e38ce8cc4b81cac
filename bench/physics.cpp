// One physics step of a busy run: 200 dynamic bodies on the ground and 200 triggers sweeping across
// them the way hazards do (teleported a little every frame), some always overlapping something.
// The same bodies, step and contact listener are run through our physics world and through Box2D
// alone, so the difference is what our layer costs. Goal: well under 1 ms a frame on one core,
// within 1.2 times raw Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBodies = 200;
constexpr int kTriggers = 200;
constexpr float kSpan = 200.0f;  // x from -100 to 100
constexpr float kSweep = 0.2f;   // how far a trigger moves left each frame
// Box2D's settings as our physics world uses them.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Our own tiny generator: the layout must be the same on every run and compiler.
struct Lcg {
    std::uint32_t s = 12345u;
    float next01() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// Where everything is, drawn once so that both sides get the very same bodies.
struct Shape {
    float x = 0, y = 0;
    bool circle = false;
    float w = 0, h = 0, radius = 0;
};

struct Layout {
    std::vector<Shape> bodies, triggers;
    Layout() {
        Lcg rng;
        for (int i = 0; i < kBodies; ++i) {
            Shape s;
            s.x = -kSpan / 2 + kSpan * rng.next01();
            s.y = -9.0f + 6.0f * rng.next01();
            if (i % 2) {
                s.circle = true;
                s.radius = 0.4f + 0.3f * rng.next01();
            } else {
                s.w = 0.6f + rng.next01();
                s.h = 0.6f + 1.4f * rng.next01();
            }
            bodies.push_back(s);
        }
        for (int i = 0; i < kTriggers; ++i) {
            Shape s;
            s.x = -kSpan / 2 + kSpan * rng.next01();
            s.y = -9.5f + 3.0f * rng.next01();
            s.w = 0.5f + 1.5f * rng.next01();
            s.h = 0.5f + 1.5f * rng.next01();
            triggers.push_back(s);
        }
    }
};

float swept(float x) {
    x -= kSweep;
    return x < -kSpan / 2 ? x + kSpan : x;
}

struct Scene {
    vk::Game game{vk::GameServices{}};
    std::vector<std::unique_ptr<vk::Object>> objects;
    std::vector<vk::Object*> triggers;
    std::vector<vk::ContactEvent> events;
    vk::ObjectId nextId = 1;

    vk::Object& make(vk::Vec3 at) {
        objects.push_back(std::make_unique<vk::Object>(game, nextId++));
        objects.back()->setPosition(at);
        return *objects.back();
    }

    Scene() {
        const Layout layout;
        vk::Object& ground = make({0.0f, -11.0f, 0.0f});
        vk::Collider floor;
        floor.size = {kSpan + 40.0f, 2.0f};
        ground.colliders.push_back(floor);
        game.physics().add(ground.bodyLink());

        for (const Shape& s : layout.bodies) {
            vk::Object& o = make({s.x, s.y, 0.0f});
            o.body = std::make_unique<vk::Body>();
            vk::Collider c;
            if (s.circle) {
                c.shape = vk::ColliderShape::Circle;
                c.radius = s.radius;
            } else {
                c.size = {s.w, s.h};
            }
            o.colliders.push_back(c);
            game.physics().add(o.bodyLink());
        }
        for (const Shape& s : layout.triggers) {
            vk::Object& t = make({s.x, s.y, 0.0f});
            vk::Collider c;
            c.trigger = true;
            c.size = {s.w, s.h};
            t.colliders.push_back(c);
            game.physics().add(t.bodyLink());
            triggers.push_back(&t);
        }
        // Let the pile come to rest, as it would after the first seconds of a run.
        for (int f = 0; f < 120; ++f) frame(false);
    }

    void frame(bool sweep) {
        if (sweep) {
            for (vk::Object* t : triggers) {
                vk::Vec3 p = t->position();
                p.x = swept(p.x);
                t->setPosition(p);
            }
        }
        events.clear();
        game.physics().step(kDt, events);
    }
};

// The same world in Box2D alone: one body per shape, a listener that keeps each begin with the
// two bodies' ids, sleeping off and masses of 1 as our world sets them.
struct RawScene {
    struct Begin {
        std::uintptr_t a, b;
        bool sensor;
    };
    struct Listener : b2ContactListener {
        std::vector<Begin>* sink = nullptr;
        void BeginContact(b2Contact* contact) override {
            b2Fixture* fa = contact->GetFixtureA();
            b2Fixture* fb = contact->GetFixtureB();
            sink->push_back(Begin{fa->GetUserData().pointer, fb->GetUserData().pointer,
                                  fa->IsSensor() || fb->IsSensor()});
        }
    };

    Listener listener;
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> triggers;
    std::vector<Begin> events;
    std::uintptr_t nextId = 1;

    b2Body* make(b2BodyType type, float x, float y, const b2Shape& shape, bool sensor) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = sensor;
        fixture.friction = 0.0f;
        fixture.density = sensor ? 0.0f : 1.0f;
        fixture.userData.pointer = nextId++;
        body->CreateFixture(&fixture);
        if (type == b2_dynamicBody) {
            b2MassData md;
            body->GetMassData(&md);
            md.I *= 1.0f / md.mass;
            md.mass = 1.0f;
            body->SetMassData(&md);
        }
        return body;
    }

    RawScene() {
        world.SetAllowSleeping(false);
        listener.sink = &events;
        world.SetContactListener(&listener);
        const Layout layout;
        b2PolygonShape floor;
        floor.SetAsBox((kSpan + 40.0f) / 2, 1.0f);
        make(b2_staticBody, 0.0f, -11.0f, floor, false);
        for (const Shape& s : layout.bodies) {
            if (s.circle) {
                b2CircleShape c;
                c.m_radius = s.radius;
                make(b2_dynamicBody, s.x, s.y, c, false);
            } else {
                b2PolygonShape box;
                box.SetAsBox(s.w / 2, s.h / 2);
                make(b2_dynamicBody, s.x, s.y, box, false);
            }
        }
        for (const Shape& s : layout.triggers) {
            b2PolygonShape box;
            box.SetAsBox(s.w / 2, s.h / 2);
            triggers.push_back(make(b2_staticBody, s.x, s.y, box, true));
        }
        for (int f = 0; f < 120; ++f) frame(false);
    }

    void frame(bool sweep) {
        if (sweep)
            for (b2Body* t : triggers)
                t->SetTransform(b2Vec2(swept(t->GetPosition().x), t->GetPosition().y), 0.0f);
        events.clear();
        world.Step(kDt, kVelocityIterations, kPositionIterations);
    }
};

template <typename World>
void stepWorld(benchmark::State& state) {
    const bool sweep = state.range(0) != 0;
    World scene;
    std::int64_t contacts = 0;
    for (auto _ : state) {
        scene.frame(sweep);
        contacts += static_cast<std::int64_t>(scene.events.size());
        benchmark::DoNotOptimize(scene.events.data());
    }
    state.counters["begins/frame"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsStep(benchmark::State& state) {
    stepWorld<Scene>(state);
}
void BM_RawBox2dStep(benchmark::State& state) {
    stepWorld<RawScene>(state);
}
BENCHMARK(BM_PhysicsStep)->ArgName("sweepingTriggers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2dStep)->ArgName("sweepingTriggers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
