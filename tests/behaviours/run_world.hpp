#pragma once
// A game built in-process for behaviour tests: registry, assets, store, trace and a frame driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/contact.hpp"
#include "engine/base/trace.hpp"
#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/store/store.hpp"
#include "game/game_options.hpp"
#include "game/register.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/paths.hpp"
#include "tests/support/trace.hpp"
#include "tests/support/warnings.hpp"

namespace varkun::testing {

using testing_support::eventsOf;
using testing_support::gameAssets;
using testing_support::numberName;
using testing_support::sourcePath;
using testing_support::tempPath;
using testing_support::textName;

// The asset layers of behaviour tests: the game's assets, the test layer and the scenes that
// need the test behaviours.
inline std::vector<std::string> fixtureRoot() {
    return {gameAssets(), testing_support::testLayer(), testing_support::testBehaviourLayer()};
}

// A deadly trigger: tells the character it died, as the run's hazards do.
class TestHazard : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "TestHazard";

    void onTriggerEnter(const vk::Contact& c) override {
        if (c.otherTag == "varkun" && c.other) sendMessage(c.other->ref(), "DieAlarm");
    }
};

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
    testing_support::WarningWatch warnings;  // outlives the game, which reports into it
    vk::BehaviourRegistry registry;
    vk::Assets assets;
    std::unique_ptr<vk::Store> ownStore = std::make_unique<vk::MemoryStore>();
    vk::Store* store = ownStore.get();
    vk::Trace trace;
    std::unique_ptr<vk::Game> game;

    explicit RunWorld(const std::string& scene, std::uint64_t seed = 7,
                      const std::vector<std::string>& roots = fixtureRoot(),
                      vk::Store* externalStore = nullptr, GameOptions launch = {}) {
        registerGameBehaviours(registry);
        registry.add<TestHazard>();
        std::vector<vk::AssetError> errors;
        bool ok = assets.load(roots, registry, errors);
        for (const auto& e : errors) ADD_FAILURE() << e.describe();
        EXPECT_TRUE(ok);
        if (externalStore) store = externalStore;
        trace.openMemory();
        vk::GameServices services;
        services.assets = &assets;
        services.registry = &registry;
        services.store = store;
        services.trace = &trace;
        services.seed = seed;
        services.gameOptions = launch;
        services.onWarning = warnings.sink();
        game = std::make_unique<vk::Game>(services);
        EXPECT_TRUE(game->start(scene));
    }
    // Takes the director out of the run scene (built in the first frame), for tests that place the
    // hazards themselves.
    void withoutDirector() {
        if (vk::Object* d = game->find("problemSpawner")) game->destroy(*d);
    }
    // This test provokes a warning containing `fragment` on purpose.
    void expectWarning(const std::string& fragment) { warnings.expect(fragment); }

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

    // Events traced since the last call.
    std::vector<nlohmann::json> takeTrace() { return testing_support::parseTrace(trace.takeLines()); }
};

}  // namespace varkun::testing
