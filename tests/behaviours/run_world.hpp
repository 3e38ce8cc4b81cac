#pragma once
// A game built in-process for behaviour tests: registry, assets, store, trace and a frame driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/trace.hpp"
#include "engine/data/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/contact.hpp"
#include "engine/store/store.hpp"
#include "game/register.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun::testing {

inline std::string sourcePath(const std::string& rel) {
    return std::string(VARKUN_SOURCE_DIR) + "/" + rel;
}
inline std::string fixtureRoot() {
    return sourcePath("tests/fixtures/run");
}

// A deadly trigger: tells the character it died, as the run's hazards do.
class TestHazard : public vk::Behaviour {
public:
    void onTriggerEnter(const vk::Contact& c) override {
        if (c.otherTag == "varkun" && c.other) sendMessage(c.other->ref(), "DieAlarm");
    }
};

inline std::filesystem::path tempPath(const std::string& stem) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("varkun-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir / stem;
}

inline vk::InputSnapshot keyDown(vk::Key k) {
    vk::InputSnapshot in;
    in.down[static_cast<int>(k)] = true;
    in.held[static_cast<int>(k)] = true;
    return in;
}
inline vk::InputSnapshot keyHeld(vk::Key k) {
    vk::InputSnapshot in;
    in.held[static_cast<int>(k)] = true;
    return in;
}
inline vk::InputSnapshot touches(int width, std::vector<vk::Touch> list) {
    vk::InputSnapshot in;
    in.screenWidth = width;
    in.screenHeight = width * 9 / 16;
    in.touches = std::move(list);
    return in;
}

struct RunWorld {
    vk::BehaviourRegistry registry;
    vk::Assets assets;
    std::unique_ptr<vk::Store> ownStore = std::make_unique<vk::MemoryStore>();
    vk::Store* store = ownStore.get();
    vk::Trace trace;
    std::filesystem::path tracePath;
    std::unique_ptr<vk::Game> game;

    explicit RunWorld(const std::string& scene, std::uint64_t seed = 7,
                      const std::string& root = fixtureRoot(), vk::Store* externalStore = nullptr) {
        registerGameBehaviours(registry);
        registry.add<TestHazard>("TestHazard");
        std::vector<vk::AssetError> errors;
        bool ok = assets.load(root, registry, errors);
        for (const auto& e : errors) ADD_FAILURE() << e.describe();
        EXPECT_TRUE(ok);
        if (externalStore) store = externalStore;
        tracePath = tempPath("trace.jsonl");
        trace.open(tracePath.string());
        vk::GameServices services;
        services.assets = &assets;
        services.registry = &registry;
        services.store = store;
        services.trace = &trace;
        services.seed = seed;
        game = std::make_unique<vk::Game>(services);
        EXPECT_TRUE(game->start(scene));
    }

    void frame(const vk::InputSnapshot& in = {}) { game->frame(in); }
    void frames(int n, const vk::InputSnapshot& in = {}) {
        for (int i = 0; i < n; ++i) game->frame(in);
    }

    vk::Object& varkunObject() const {
        vk::Object* o = game->find("varkun");
        if (!o) throw std::runtime_error("no varkun");
        return *o;
    }
    VarkunController& varkun() const {
        auto* c = varkunObject().behaviour<VarkunController>();
        if (!c) throw std::runtime_error("no VarkunController");
        return *c;
    }
    void send(const std::string& method) { game->sendMessage(nullptr, varkunObject(), method); }

    int countTemplate(const std::string& name) const {
        int n = 0;
        for (const auto& o : game->objects())
            if (o->templateName == name && !o->destroyed()) ++n;
        return n;
    }

    // Events traced since the last call (reopening the trace flushes what was written).
    std::vector<nlohmann::json> takeTrace() {
        auto next = tempPath("trace.jsonl");
        trace.open(next.string());
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        tracePath = next;
        return out;
    }
};

// Events of one kind, optionally for one object.
inline std::vector<nlohmann::json> eventsOf(const std::vector<nlohmann::json>& trace, const std::string& ev,
                                            const std::string& obj = "") {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace)
        if (e.value("ev", "") == ev && (obj.empty() || e.value("obj", "") == obj)) out.push_back(e);
    return out;
}

}  // namespace varkun::testing
