// The order of the steps of one frame, seen from behaviours: starts of what was made since the last
// frame, then the contacts the physics step began, then updates, then delayed calls come due.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/contact.hpp"
#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/store/store.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

struct Step {
    std::string kind;  // "start", "contact", "update", "delayed"
    std::string label;
    std::int32_t frame;
};
std::vector<Step> gSteps;

// On `moveAt` it steps into the gate and makes a newcomer; a contact asks for a delayed call of
// no delay, due in the same frame.
class Stepper : public vk::Behaviour {
public:
    std::string label;
    std::int32_t moveAt = 0;
    vk::TemplateRef newcomer;
    void fields(vk::FieldVisitor& v) override {
        v("label", label);
        v("moveAt", moveAt);
        v("newcomer", newcomer);
    }
    void start() override { log("start"); }
    void update() override {
        log("update");
        if (moveAt != 0 && now() == moveAt) {
            setPosition(0.0f, 0.0f);
            instantiate(newcomer, {20.0f, 20.0f, 0.0f});
        }
    }
    void onTriggerEnter(const vk::Contact&) override {
        log("contact");
        invoke("Due", 0.0);
    }
    void Due() { log("delayed"); }

private:
    std::int32_t now() const { return static_cast<std::int32_t>(game().frameNumber()); }
    void log(const char* kind) { gSteps.push_back({kind, label, now()}); }
};

TEST(FrameOrder, StartsThenContactsThenUpdatesThenDelayedCalls) {
    testing_support::TempAssets files;
    files.write("templates/newcomer.json",
                R"({"behaviours": [{"type": "Stepper", "fields": {"label": "newcomer"}}]})");
    files.write("scenes/main.json", R"({"objects": [
        {"name": "gate", "colliders": [{"shape": "box", "size": [2, 2], "trigger": true}],
         "behaviours": [{"type": "Stepper", "fields": {"label": "gate"}}]},
        {"name": "mover", "position": [10, 0], "body": {"gravityScale": 0}, "colliders": [{"shape": "box"}],
         "behaviours": [{"type": "Stepper", "fields": {"label": "mover", "moveAt": 3, "newcomer": "newcomer"}}]}]})");
    vk::BehaviourRegistry registry;
    registry.add<Stepper>("Stepper", {{"Due", vk::method<&Stepper::Due>()}});
    vk::Assets assets;
    const auto errors = files.load(assets, registry);
    ASSERT_TRUE(errors.empty()) << errors.front();
    vk::MemoryStore store;
    vk::GameServices services;
    services.assets = &assets;
    services.registry = &registry;
    services.store = &store;
    vk::Game game(services);
    ASSERT_TRUE(game.start("main"));
    for (int i = 0; i < 3; ++i) game.frame({});
    gSteps.clear();
    game.frame({});  // frame 4: the step after the move

    // Each kind of step, and what must have come before it within the frame.
    struct Case {
        const char* kind;
        std::vector<const char*> after;
    };
    const std::vector<Case> cases = {
        {"start", {}},
        {"contact", {"start"}},
        {"update", {"start", "contact"}},
        {"delayed", {"start", "contact", "update"}},
    };
    std::string seen;
    for (const auto& s : gSteps) seen += " " + s.kind + ":" + s.label + "@" + std::to_string(s.frame);
    for (const auto& c : cases) {
        std::size_t first = gSteps.size();
        for (std::size_t i = 0; i < gSteps.size(); ++i)
            if (gSteps[i].kind == c.kind && first == gSteps.size()) first = i;
        ASSERT_LT(first, gSteps.size()) << "no " << c.kind << " in the frame:" << seen;
        for (const char* earlier : c.after)
            for (std::size_t i = first; i < gSteps.size(); ++i)
                EXPECT_NE(gSteps[i].kind, earlier) << c.kind << " came before a " << earlier << ":" << seen;
    }
    for (const auto& s : gSteps) EXPECT_EQ(s.frame, 4) << seen;
}

}  // namespace
