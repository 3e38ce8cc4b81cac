// One physics step of a busy run: 200 dynamic bodies on the ground and 200 triggers sweeping across
// them the way hazards do (teleported a little every frame), some always overlapping something.
// Goal: well under 1 ms a frame on one core.
#include <benchmark/benchmark.h>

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

// Our own tiny generator: the layout must be the same on every run and compiler.
struct Lcg {
    std::uint32_t s = 12345u;
    float next01() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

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
        Lcg rng;
        vk::Object& ground = make({0.0f, -11.0f, 0.0f});
        vk::Collider floor;
        floor.size = {kSpan + 40.0f, 2.0f};
        ground.colliders.push_back(floor);
        game.physics().add(ground);

        for (int i = 0; i < kBodies; ++i) {
            vk::Object& o = make({-kSpan / 2 + kSpan * rng.next01(), -9.0f + 6.0f * rng.next01(), 0.0f});
            o.body = std::make_unique<vk::Body>();
            vk::Collider c;
            if (i % 2) {
                c.shape = vk::ColliderShape::Circle;
                c.radius = 0.4f + 0.3f * rng.next01();
            } else {
                c.size = {0.6f + rng.next01(), 0.6f + 1.4f * rng.next01()};
            }
            o.colliders.push_back(c);
            game.physics().add(o);
        }
        for (int i = 0; i < kTriggers; ++i) {
            vk::Object& t = make({-kSpan / 2 + kSpan * rng.next01(), -9.5f + 3.0f * rng.next01(), 0.0f});
            vk::Collider c;
            c.trigger = true;
            c.size = {0.5f + 1.5f * rng.next01(), 0.5f + 1.5f * rng.next01()};
            t.colliders.push_back(c);
            game.physics().add(t);
            triggers.push_back(&t);
        }
        // Let the pile come to rest, as it would after the first seconds of a run.
        for (int f = 0; f < 120; ++f) frame(false);
    }

    void frame(bool sweep) {
        if (sweep) {
            for (vk::Object* t : triggers) {
                vk::Vec3 p = t->position();
                p.x -= 0.2f;
                if (p.x < -kSpan / 2) p.x += kSpan;
                t->setPosition(p);
            }
        }
        events.clear();
        game.physics().step(kDt, events);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    const bool sweep = state.range(0) != 0;
    Scene scene;
    std::int64_t contacts = 0;
    for (auto _ : state) {
        scene.frame(sweep);
        contacts += static_cast<std::int64_t>(scene.events.size());
        benchmark::DoNotOptimize(scene.events.data());
    }
    state.counters["bodies"] = static_cast<double>(scene.game.physics().bodyCount());
    state.counters["begins/frame"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->ArgName("sweepingTriggers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
