// The skin holder: mirrors "skinSaved", survives scene loads, exists once.
#include "game/run/global_info_controller.hpp"

#include <gtest/gtest.h>

#include "tests/behaviours/run_world.hpp"
#include "tests/support/known_keys_store.hpp"

namespace varkun::testing {
namespace {

// Checks that GlobalInfo writes what it is told to the store at once, picks the saved skin up on
// its next update and stays a single object through scene loads. Both tests run one frame on a
// world with their own store before they use holder(), which throws if the behaviour is missing,
// so callers need no check.
GlobalInfoController& holder(RunWorld& w) {
    auto* g = w.game->find("GlobalInfo")->behaviour<GlobalInfoController>();
    if (!g) throw std::runtime_error("no GlobalInfoController");
    return *g;
}

TEST(GlobalInfoController, SelectSkinWritesTheStoreAndTheFieldFollowsNextUpdate) {
    testing_support::KnownKeysStore store;
    RunWorld w("flat", 7, fixtureRoot(), &store);
    w.frame();
    EXPECT_EQ(holder(w).skinSelected, 0);
    w.game->sendMessage(nullptr, *w.game->find("GlobalInfo"), "SelectSkin", 3);
    EXPECT_EQ(w.store->get("skinSaved"), 3);
    EXPECT_EQ(holder(w).skinSelected, 0);
    w.frame();
    EXPECT_EQ(holder(w).skinSelected, 3);
    w.game->sendMessage(nullptr, *w.game->find("GlobalInfo"), "SaveCoins", 250);
    EXPECT_EQ(w.store->get("coinSaved"), 250);
}

TEST(GlobalInfoController, KeptOnceAcrossSceneLoads) {
    testing_support::KnownKeysStore store;
    RunWorld w("flat", 7, fixtureRoot(), &store);
    w.frame();
    vk::Object* first = w.game->find("GlobalInfo");
    EXPECT_TRUE(first->persistent);
    w.store->set("skinSaved", 2);
    // Loading "flat" twice in a row also covers reloading the scene that is already open.
    for (const char* scene : {"reset", "flat", "flat"}) {
        w.game->loadScene(scene);
        w.frames(2);
        int copies = 0;
        for (const auto& o : w.game->objects()) copies += o->name == "GlobalInfo" ? 1 : 0;
        EXPECT_EQ(copies, 1) << scene;
        // A fresh copy that replaced the old one would also count as one, so the address is
        // compared too.
        EXPECT_EQ(w.game->find("GlobalInfo"), first);
        EXPECT_EQ(holder(w).skinSelected, 2);
    }
}

}  // namespace
}  // namespace varkun::testing
