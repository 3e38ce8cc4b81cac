// One player's session through the whole game, in-process and headless, pressing controls by name
// as scripted input does: the intro into the run, every title button into its scene and back, a
// skin chosen and worn in the next run, a death, a picture bought, a code entered, the statistics
// read. The saved file then holds what the session did.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"
#include "game/menus/secret_codes.hpp"
#include "game/run/global_info_controller.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/support/paths.hpp"
#include "tests/support/session_run.hpp"

namespace {

using testing_support::SessionRun;
namespace progress = varkun::progress;

constexpr std::int64_t kPatience = 20000;  // frames any one step may take before the test gives up

std::string sceneOf(SessionRun& run) {
    return run.game().sceneName();
}

// Runs frames until `done` holds, pressing `control` every `every` frames; false when it never did.
template <class Done>
bool pressUntil(SessionRun& run, const std::string& control, int every, Done done) {
    for (std::int64_t n = 0; n < kPatience; ++n) {
        if (done()) return true;
        if (!control.empty() && n % every == 0) run.session().input().press(control);
        if (!run.session().runFrame()) return false;
    }
    return done();
}

// Presses a control once, then runs until the scene `scene` has been built.
bool pressAndOpen(SessionRun& run, const std::string& control, const std::string& scene) {
    run.session().input().press(control);
    return pressUntil(run, "", 1, [&] { return sceneOf(run) == scene; });
}

std::string textOf(SessionRun& run, const std::string& name) {
    return run.object(name).text->text();
}

std::unique_ptr<vk::SqliteStore> openSave(const std::string& path) {
    std::string notice;
    auto store = vk::SqliteStore::open(path, notice);
    EXPECT_TRUE(store) << notice;
    return store;
}

TEST(MenusJourney, APlayersSessionThroughEveryScreenLandsInTheSavedFile) {
    const std::string save = (testing_support::tempDir("journey") / "progress.db").string();
    {
        // A player with a record that frees the second skin and coins enough for the first tomb.
        auto store = openSave(save);
        ASSERT_TRUE(store);
        store->set(progress::kRecord, 1500);
        store->set(progress::kCoinSaved, 60);
        ASSERT_TRUE(store->commit());
    }
    varkun::Options options = SessionRun::options("");
    options.save = save;
    SessionRun run(options);
    ASSERT_TRUE(run.started());
    run.frames(1);  // the first scene is built in frame 1
    ASSERT_EQ(sceneOf(run), "intro");

    // The story, skipped press by press, hands over to the run's title.
    ASSERT_TRUE(pressUntil(run, "skip", 10, [&] { return sceneOf(run) == "juego"; }));

    // Character select: the freed skin is chosen and worn when the run comes back.
    ASSERT_TRUE(pressAndOpen(run, "button1", "personaje"));
    run.frames(2);
    run.session().input().press("selectOzzrek");
    run.frames(2);
    ASSERT_TRUE(pressAndOpen(run, "back", "juego"));
    run.frames(2);
    EXPECT_EQ(run.game().store().get(progress::kSkinSaved), 1);
    EXPECT_EQ(run.behaviour<varkun::GlobalInfoController>("GlobalInfo").skinSelected, 1);
    EXPECT_EQ(run.behaviour<varkun::VarkunController>("varkun").skin, 1);

    // A run that ends in a death commits it; the way out starts a new run.
    run.session().input().keyEvent(vk::Key::Up, true);
    run.frames(1);
    run.session().input().keyEvent(vk::Key::Up, false);
    ASSERT_TRUE(
        pressUntil(run, "", 1, [&] { return run.game().store().get(progress::kMuertesTotales) == 1; }));
    const std::int32_t coinsAfterRun = run.game().store().get(progress::kCoinSaved);
    EXPECT_GE(coinsAfterRun, 60);
    const vk::ObjectId deadRunner = run.object("varkun").id();
    ASSERT_TRUE(pressUntil(run, "GoBack", 30, [&] {
        const vk::Object* runner = run.find("varkun");
        return runner && runner->id() != deadRunner;
    }));

    // Gallery: the first tomb costs 50.
    ASSERT_TRUE(pressAndOpen(run, "button2", "vorla"));
    run.frames(2);
    run.session().input().press("buy");
    run.frames(2);
    EXPECT_EQ(run.game().store().get(progress::imageKey(0)), 1);
    EXPECT_EQ(run.game().store().get(progress::kCoinSaved), coinsAfterRun - 50);
    ASSERT_TRUE(pressAndOpen(run, "back", "juego"));

    // Secret codes: one press on each symbol enters the first code and shows its message.
    ASSERT_TRUE(pressAndOpen(run, "button5", "Secreto"));
    for (int s = 1; s <= 6; ++s) {
        run.frames(2);
        run.session().input().press("symbol" + std::to_string(s));
    }
    run.frames(3);
    EXPECT_EQ(textOf(run, "message"), std::string(varkun::secrets::codes()[0].message));
    EXPECT_EQ(run.game().store().get(progress::kCombinacion), 1);
    ASSERT_TRUE(pressAndOpen(run, "back", "juego"));

    // Statistics read what the session saved.
    ASSERT_TRUE(pressAndOpen(run, "button3", "estadisticas"));
    run.frames(2);
    EXPECT_EQ(textOf(run, "line3"), "Muertes  totales: 1");
    EXPECT_EQ(textOf(run, "line4"),
              "Secretos  encontrados: " +
                  std::to_string(run.game().store().get(progress::kSecretosEncontrados)) + "/9");
    ASSERT_TRUE(pressAndOpen(run, "back", "juego"));

    // Credits and back.
    ASSERT_TRUE(pressAndOpen(run, "button4", "kreditos"));
    ASSERT_TRUE(pressAndOpen(run, "back", "juego"));
    EXPECT_EQ(run.session().finish(), 0);

    auto saved = openSave(save);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->get(progress::kSkinSaved), 1);
    EXPECT_EQ(saved->get(progress::kMuertesTotales), 1);
    EXPECT_EQ(saved->get(progress::imageKey(0)), 1);
    EXPECT_EQ(saved->get(progress::kCoinSaved), coinsAfterRun - 50);
    EXPECT_EQ(saved->get(progress::kCombinacion), 1);
    EXPECT_GE(saved->get(progress::kRecord), 1500);
}

}  // namespace
