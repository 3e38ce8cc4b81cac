// A new player's first minute with the real scenes, headless through the session the executable
// uses: what the title tells, the press that leaves one scene, the story left in one tap, the demo.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/pause_and_mute.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/scene_spec.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/font.hpp"
#include "engine/input/input.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/menus/intro_script.hpp"
#include "game/menus/progress_keys.hpp"
#include "game/register.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/hud_controller.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/support/paths.hpp"
#include "tests/support/session_run.hpp"

namespace varkun {
namespace {

using testing_support::SessionRun;
namespace progress = varkun::progress;

// A save holding these values, for a session to open.
std::string saveWith(const std::string& name,
                     std::initializer_list<std::pair<std::string_view, int>> values) {
    const std::string path = (testing_support::tempDir(name) / "progress.db").string();
    std::string notice;
    auto store = vk::SqliteStore::open(path, notice);
    EXPECT_TRUE(store) << notice;
    for (const auto& [key, value] : values) store->set(key, value);
    EXPECT_TRUE(store->commit());
    return path;
}

varkun::Options optionsWithSave(const std::string& scene, const std::string& save,
                                const std::string& input = "") {
    varkun::Options o = SessionRun::options(scene, input);
    o.save = save;
    return o;
}

constexpr std::int64_t kPatience = 5000;

// Runs until the scene is `scene`; false when it never came.
bool runUntilScene(SessionRun& run, const std::string& scene, int pressEvery = 0,
                   const std::string& control = "") {
    for (std::int64_t n = 0; n < kPatience; ++n) {
        if (run.game().sceneName() == scene) return true;
        if (pressEvery > 0 && n % pressEvery == 0) run.session().input().press(control);
        if (!run.session().runFrame()) return false;
    }
    return run.game().sceneName() == scene;
}

bool runStarted(SessionRun& run) {
    return run.behaviour<HUDController>("HUD").startGame ||
           run.behaviour<GameController>("GameController").BGVelocity != 0 ||
           run.behaviour<VarkunController>("varkun").localStart;
}

// "up" held while the story hands over to the title, or a finger left on the screen, does not
// start a run: it counts once let go and pressed again.
TEST(SceneLoads, WhatIsHeldWhenTheTitleLoadsDoesNotStartTheRun) {
    struct Case {
        const char* what;
        void (*hold)(vk::InputTracker&);
        void (*again)(vk::InputTracker&);
    };
    const Case cases[] = {
        {"key up", [](vk::InputTracker& t) { t.keyEvent(vk::Key::Up, true); },
         [](vk::InputTracker& t) {
             t.keyEvent(vk::Key::Up, false);
             t.keyEvent(vk::Key::Up, true);
         }},
        {"a finger in the start band", [](vk::InputTracker& t) { t.touchBegan(4, 640.0f, 360.0f); },
         [](vk::InputTracker& t) {
             t.touchEnded(4, 640.0f, 360.0f);
             t.touchBegan(5, 640.0f, 360.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionRun run("intro");
        ASSERT_TRUE(run.started());
        run.session().input().setScreen(1280, 720);
        run.frames(3);
        c.hold(run.session().input());
        ASSERT_TRUE(runUntilScene(run, "juego", 10, "skip"));
        run.frames(120);
        EXPECT_FALSE(runStarted(run)) << "the hold carried over from the story started a run";
        c.again(run.session().input());
        run.frames(2);
        EXPECT_TRUE(runStarted(run)) << "a new press after the load did not start the run";
    }
}

// The title opened straight (or the demo, which opens it so) wears the saved skin from its first
// frame, and says what the player has made so far.
TEST(Title, WearsTheSavedSkinAndShowsTheRecordAndCoins) {
    const std::string save =
        saveWith("title", {{progress::kSkinSaved, 3}, {progress::kRecord, 4321}, {progress::kCoinSaved, 57}});
    SessionRun run(optionsWithSave("juego", save));
    ASSERT_TRUE(run.started());
    run.frames(1);
    EXPECT_EQ(run.behaviour<VarkunController>("varkun").skin, 3);
    EXPECT_EQ(run.object("title record").text->text(), "Récord: 4321");
    EXPECT_EQ(run.object("title coins").text->text(), "57");
}

// After the overlay's three seconds: the run's distance, the record, and the new record's moment
// only when the run beat the record it started against.
TEST(DeathOverlay, ShowsTheDistanceTheRecordAndANewRecord) {
    struct Case {
        const char* what;
        int record;
        bool beaten;
    };
    for (const Case c : {Case{"beaten", 50, true}, Case{"not beaten", 99999, false}}) {
        SCOPED_TRACE(c.what);
        SessionRun run(optionsWithSave("juego", saveWith("overlay", {{progress::kRecord, c.record}}),
                                       "10 key up down\n11 key up up\n"));
        ASSERT_TRUE(run.started());
        run.until(120);
        auto& hud = run.behaviour<HUDController>("HUD");
        run.session().game().find("varkun")->behaviour<VarkunController>()->DieAlarm();
        const std::int32_t distance = hud.distanceValor;
        run.frames(170);
        EXPECT_EQ(run.object("summary distance").text->text(), "") << "shown before the overlay";
        run.frames(20);
        ASSERT_TRUE(hud.bol1);
        EXPECT_EQ(run.object("summary distance").text->text(), "Distancia: " + std::to_string(distance));
        const int best = c.beaten ? distance : c.record;
        EXPECT_EQ(run.object("summary record").text->text(), "Récord: " + std::to_string(best));
        bool celebrated = false;
        for (int f = 0; f < 60; ++f) {
            run.frames(1);
            celebrated = celebrated || run.object("summary new record").text->text() == "¡Nuevo récord!";
        }
        EXPECT_EQ(celebrated, c.beaten);
    }
}

// The controls are taught until learnt, and never again once the save says so.
TEST(ControlsCoach, ShownUntilAJumpAndASlideOrADeathThenNeverAgain) {
    const char* lesson[] = {"coachJumpSide", "coachJumpIcon", "coachUpKey",
                            "coachDownSide", "coachDownIcon", "coachDownKey"};
    struct Case {
        const char* what;
        const char* input;
        bool die;
        std::int64_t seenBy = 400;  // the lesson is gone by this frame
    };
    const Case cases[] = {
        {"a landed jump and a finished slide",
         "10 key up down\n11 key up up\n150 key down down\n151 key down up\n", false},
        {"a death", "10 key up down\n11 key up up\n", true},
        {"a landed jump and a slide left by a jump",
         "10 key up down\n11 key up up\n150 key down down\n151 key down up\n180 key up down\n181 key up up\n",
         false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string save = saveWith("coach", {});
        {
            SessionRun run(optionsWithSave("juego", save, c.input));
            ASSERT_TRUE(run.started());
            run.until(20);
            for (const char* part : lesson)
                EXPECT_NE(run.find(part), nullptr) << part << " not shown to a new player";
            if (c.die) run.session().game().find("varkun")->behaviour<VarkunController>()->DieAlarm();
            run.until(c.seenBy);
            for (const char* part : lesson) EXPECT_EQ(run.find(part), nullptr) << part << " still shown";
            EXPECT_EQ(run.game().store().get(progress::kControlesAprendidos), 1);
        }
        SessionRun again(optionsWithSave("juego", save));
        again.until(2);
        for (const char* part : lesson) EXPECT_EQ(again.find(part), nullptr) << part << " shown again";
    }
    // A jump alone teaches only half.
    SessionRun run(optionsWithSave("juego", saveWith("coach", {}), "10 key up down\n11 key up up\n"));
    run.until(200);
    EXPECT_NE(run.find("coachDownSide"), nullptr);
    // Keys are for a keyboard: a touch takes them away, and only them.
    run.session().input().touchBegan(1, 1000.0f, 600.0f);
    run.frames(2);
    EXPECT_EQ(run.find("coachUpKey"), nullptr);
    EXPECT_NE(run.find("coachJumpSide"), nullptr);
}

// Any arrow key moves the story on as a tap does; the one-tap way out is there only once the
// story has been seen to its end, and it opens the title at once.
TEST(IntroStory, KeysMoveItOnAndOnceSeenItIsLeftInOneTap) {
    const std::string save = saveWith("story", {});
    {
        SessionRun run(optionsWithSave("intro", save));
        run.frames(10);
        EXPECT_EQ(run.find("leaveStory"), nullptr) << "the way out shown before the story was seen";
        auto& story = run.behaviour<introScript>("intro");
        for (vk::Key k : {vk::Key::Up, vk::Key::Down, vk::Key::Left, vk::Key::Right}) {
            const std::int32_t stage = story.cont;
            run.session().input().keyEvent(k, true);
            run.frames(1);
            run.session().input().keyEvent(k, false);
            run.frames(9);
            EXPECT_EQ(story.cont, stage + 1) << vk::keyName(k);
        }
        ASSERT_TRUE(runUntilScene(run, "juego", 10, "skip"));
        EXPECT_EQ(run.game().store().get(progress::kHistoriaVista), 1);
    }
    SessionRun run(optionsWithSave("intro", save));
    run.frames(10);
    ASSERT_NE(run.find("leaveStory"), nullptr);
    run.session().input().press("leaveStory");
    run.frames(1);
    EXPECT_EQ(run.game().sceneName(), "juego");
}

// The title's demo wears the player's skin and says it is a demo.
TEST(TitleDemo, WearsThePlayersSkinAndSaysItIsADemo) {
    SessionRun run(optionsWithSave("juego", saveWith("demo", {{progress::kSkinSaved, 2}})));
    ASSERT_TRUE(run.started());
    run.session().enableAttract();
    // The game's own frames stop counting once the demo plays; its frames run in the demo's game.
    for (std::int64_t n = 0; n < varkun::Session::kAttractIdleFrames + 5 && !run.session().demoRunning(); ++n)
        run.session().runFrame();
    ASSERT_TRUE(run.session().demoRunning());
    for (int n = 0; n < 5; ++n) run.session().runFrame();
    vk::Game& demo = run.session().shownGame();
    EXPECT_EQ(demo.find("varkun")->behaviour<VarkunController>()->skin, 2);
    const vk::Object* notice = demo.find("demo notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text->text().rfind("Demo", 0), 0u);
}

// The on-screen pause and sound controls of a player's window: a tap on them is theirs alone (the
// runner does not jump), a paused run holds its frames, and it goes on after a count-in, also
// when the window gets its focus back. Sessions that do not ask for them have none.
TEST(PauseAndMute, PauseHoldsTheRunTapCountsInMuteToggles) {
    SessionRun plain("juego");
    plain.until(5);
    EXPECT_EQ(plain.find("pause control"), nullptr);

    SessionRun run(optionsWithSave("juego", saveWith("pause", {}), "10 key up down\n11 key up up\n"));
    bool muted = false;
    int soundHeld = 0;
    run.session().enableOnScreenControls(
        {[&] { return muted; }, [&](bool m) { muted = m; }, [&](bool held) { soundHeld += held ? 1 : -1; }});
    vk::InputTracker& in = run.session().input();
    in.setScreen(1280, 720);
    run.until(100);
    auto& varkun = run.behaviour<VarkunController>("varkun");
    ASSERT_EQ(varkun.varkunState, VarkunState::running);
    auto tap = [&](std::int32_t id, vk::Vec2 world) {
        const vk::Vec2 px = vk::Camera::worldToScreen(world, 1280, 720);
        in.touchBegan(id, px.x, px.y);
        in.touchEnded(id, px.x, px.y);
    };
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) run.session().runFrame();
    };
    const vk::Object& pause = run.object("pause control");
    const vk::Object& sound = run.object("sound control");
    ASSERT_TRUE(pause.active());

    tap(1, {sound.position().x, sound.position().y});
    step(3);
    EXPECT_TRUE(muted);
    EXPECT_EQ(sound.image->picture, "muteOff");
    EXPECT_EQ(varkun.varkunState, VarkunState::running) << "the tap on the sound control jumped";

    tap(2, {pause.position().x, pause.position().y});
    const std::int64_t at = run.game().frameNumber();
    step(200);
    EXPECT_EQ(run.game().frameNumber(), at) << "a paused run went on";
    EXPECT_EQ(soundHeld, 1);
    EXPECT_EQ(run.object("pause words").text->text(), "Pausa\nTocá para seguir");

    // The count-in holds this many frames, the one of the tap included; the next one runs.
    constexpr int kHeld = PauseAndMute::kCount * PauseAndMute::kCountFrames - 1;
    tap(3, {0.0f, 0.0f});
    step(1);
    EXPECT_EQ(run.object("pause words").text->text(), "3");
    step(kHeld - 1);
    EXPECT_EQ(run.object("pause words").text->text(), "1");
    EXPECT_EQ(run.game().frameNumber(), at);
    step(1);
    EXPECT_EQ(run.game().frameNumber(), at + 1);
    EXPECT_EQ(soundHeld, 0);
    EXPECT_EQ(varkun.varkunState, VarkunState::running) << "the taps of the pause reached the runner";

    run.session().focusRegained();
    step(kHeld);
    EXPECT_EQ(run.game().frameNumber(), at + 1);
    step(1);
    EXPECT_EQ(run.game().frameNumber(), at + 2);
}

// Every control of every scene, as the scene files lay them out.
struct SceneControl {
    std::string scene, name;
    vk::Vec3 position;
    const vk::ObjectSpec* spec;
};

class SceneControls : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameBehaviours(registry_);
        std::vector<vk::AssetError> errors;
        ASSERT_TRUE(assets_.load({testing_support::gameAssets()}, registry_, errors));
        for (const std::string& scene : assets_.sceneNames())
            for (const vk::ObjectSpec& o : assets_.scene(scene)->objects)
                if (o.button) controls_.push_back({scene, o.name, o.position, &o});
        ASSERT_FALSE(controls_.empty());
    }
    vk::BehaviourRegistry registry_;
    vk::Assets assets_;
    std::vector<SceneControl> controls_;
};

// A control's label stays inside its plate, accents and descenders too, with a pixel to spare.
TEST_F(SceneControls, LabelsSitInsideTheirButtons) {
    constexpr float kRim = 2.0f / 16.0f;
    int labelled = 0;
    for (const SceneControl& c : controls_) {
        const vk::ObjectSpec& o = *c.spec;
        if (!o.text || !o.image || (*o.text)["text"].get<std::string>().empty()) continue;
        ++labelled;
        vk::TextLayoutStyle style;
        style.size = (*o.text)["size"].get<float>();
        style.wrapWidth = o.text->value("wrap", 0.0f);
        const auto lines = vk::breakLines((*o.text)["text"].get<std::string>(), style, assets_.atlas());
        float width = 0.0f;
        for (const auto& l : lines) width = std::max(width, l.width);
        const float px = style.size / vk::FontMetrics::kCap;
        const float capBlock =
            static_cast<float>((static_cast<int>(lines.size()) - 1) * vk::FontMetrics::kLine +
                               vk::FontMetrics::kCap) *
            px;
        const float top = capBlock / 2 + vk::FontMetrics::kAbove * px;
        const float bottom = capBlock / 2 + vk::FontMetrics::kBelow * px;
        float ox = 0.0f, oy = 0.0f;
        if (o.text->contains("offset")) {
            ox = (*o.text)["offset"][0].get<float>();
            oy = (*o.text)["offset"][1].get<float>();
        }
        const float halfW = (*o.image)["size"][0].get<float>() / 2 - kRim;
        const float halfH = (*o.image)["size"][1].get<float>() / 2 - kRim;
        SCOPED_TRACE(c.scene + " / " + c.name);
        EXPECT_LE(std::abs(ox) + width / 2, halfW) << "the label runs past the plate's sides";
        EXPECT_LE(oy + top, halfH) << "the label's accents cut the plate's top";
        EXPECT_LE(bottom - oy, halfH) << "the label's descenders cut the plate's bottom";
    }
    EXPECT_GT(labelled, 10);
}

// Every way back, the death overlay's included: one picture, one size, one place (where the
// overlay brings its own), at least 44 CSS pixels high on an 844 x 390 phone.
TEST_F(SceneControls, EveryWayBackLooksTheSameAndSitsInOnePlace) {
    constexpr float kPhoneScale = 390.0f / 360.0f;  // CSS pixels per art pixel
    int backs = 0;
    for (const SceneControl& c : controls_) {
        const vk::ObjectSpec& o = *c.spec;
        const bool back = std::any_of(o.button->onPress.begin(), o.button->onPress.end(),
                                      [](const vk::ButtonBinding& b) { return b.method == "GoBack"; });
        if (!back) continue;
        ++backs;
        SCOPED_TRACE(c.scene + " / " + c.name);
        ASSERT_TRUE(o.image);
        EXPECT_EQ((*o.image)["picture"], "backButton");
        EXPECT_EQ((*o.image)["size"], nlohmann::json::array({6, 3}));
        EXPECT_EQ(o.button->size.x, 6.0f);
        EXPECT_EQ(o.button->size.y, 3.0f);
        EXPECT_GE(o.button->size.y * 16.0f * kPhoneScale, 44.0f);
        // The run's way out waits off screen until the overlay moves it to (17, -9).
        if (c.scene != "juego") {
            EXPECT_EQ(c.position.x, 17.0f);
            EXPECT_EQ(c.position.y, -9.0f);
        }
    }
    EXPECT_EQ(backs, 6) << "five menu scenes and the run's overlay";
}

}  // namespace
}  // namespace varkun
