// The run scene's flow: the background layers, the title menu's sounds and delayed loads, and a
// whole run from the title to the death overlay.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/random.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/hud_controller.hpp"
#include "game/run/run_rules.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/session_run.hpp"
#include "tests/support/temp_assets.hpp"

namespace varkun::testing {
namespace {

using vk::Key;

GameController& controller(RunWorld& w) {
    auto* c = w.game->find("GameController")->behaviour<GameController>();
    if (!c) throw std::runtime_error("no GameController");
    return *c;
}

struct Layer {
    const char* name;
    float k;
};
constexpr Layer kLayers[] = {
    {"infernoBG", 0.01f}, {"infernoGround", 0.1f}, {"infernoColum1", 0.04f}, {"infernoColum2", 0.025f}};

vk::TextureRect rectOf(RunWorld& w, const char* layer) {
    return w.game->find(layer)->image->rect;
}

// ---- background ------------------------------------------------------------------------------

struct StartCase {
    const char* name;
    vk::InputSnapshot input;  // the frame that starts the run
    bool characterStarts;
};

std::vector<StartCase> startCases() {
    vk::InputSnapshot touch = touches(1280, {{1, 640.0f, 300.0f, vk::TouchPhase::Began}});
    return {{"KeyUpPressed", keyDown(Key::Up), true},
            {"KeyUpHeldSinceBefore", keyHeld(Key::Up), false},
            {"TouchInTheStartZone", touch, true}};
}

class BackgroundStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(BackgroundStart, StillInTheTitleThenEachLayerAtItsOwnSpeed) {
    const StartCase& c = GetParam();
    RunWorld w("juego");
    w.frames(40);
    auto& gc = controller(w);
    EXPECT_EQ(gc.BGVelocity, 0);
    for (const Layer& l : kLayers) {
        const vk::TextureRect r = rectOf(w, l.name);
        EXPECT_EQ(r.x, 0.0f) << l.name;
        EXPECT_EQ(r.y, 0.0f) << l.name;
        EXPECT_EQ(r.w, 1.0f) << l.name;
        EXPECT_EQ(r.h, 1.0f) << l.name;
    }

    w.frame(c.input);
    EXPECT_EQ(w.varkun().localStart, c.characterStarts);
    EXPECT_EQ(gc.BGVelocity, 1);
    // The start frame already moves; from then on each layer adds its own k / 37, in floats.
    const vk::InputSnapshot rest = c.characterStarts ? vk::InputSnapshot{} : keyHeld(Key::Up);
    w.frames(99, rest);
    for (const Layer& l : kLayers) {
        float x = 0.0f;
        for (int i = 0; i < 100; ++i) {
            float step = 1.0f * l.k;
            step /= 37.0f;
            x += step;
        }
        EXPECT_EQ(rectOf(w, l.name).x, x) << l.name;
    }
    EXPECT_LT(rectOf(w, "infernoBG").x, rectOf(w, "infernoColum2").x);
    EXPECT_LT(rectOf(w, "infernoColum2").x, rectOf(w, "infernoColum1").x);
    EXPECT_LT(rectOf(w, "infernoColum1").x, rectOf(w, "infernoGround").x);
}

INSTANTIATE_TEST_SUITE_P(Starts, BackgroundStart, ::testing::ValuesIn(startCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The near rock is the floor things lie on: over a long run it moves as far as the world does,
// and it is drawn at the game's one pixel scale, 16 px a unit.
TEST(BackgroundNearRock, MovesWithTheWorld) {
    RunWorld w("juego");
    w.frames(3);
    w.withoutDirector();  // nothing to end the run
    w.frame(keyDown(Key::Up));
    w.frames(5999);
    const vk::Image& rock = *w.game->find("infernoGround")->image;
    const float moved = rock.rect.x * rock.size.x;
    EXPECT_NEAR(moved, 6000 * run::kScrollStep, 0.5f / 16.0f) << "units the floor moved in 6000 frames";
    const vk::AtlasFrame* picture = w.assets.atlas().find(rock.picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(rock.size.x * 16.0f, static_cast<float>(picture->w), 1.0f);
}

class BackgroundStops : public ::testing::TestWithParam<const char*> {};

TEST_P(BackgroundStops, AtOnceAndForGoodWhenTheCharacterIsOutOfPlay) {
    RunWorld w("juego");
    w.frames(3);
    w.frame(keyDown(Key::Up));
    w.frames(30);
    w.send(GetParam());
    std::vector<float> stopped;
    for (const Layer& l : kLayers) stopped.push_back(rectOf(w, l.name).x);
    w.frames(300);
    for (std::size_t i = 0; i < std::size(kLayers); ++i)
        EXPECT_EQ(rectOf(w, kLayers[i].name).x, stopped[i]) << kLayers[i].name;
}

INSTANTIATE_TEST_SUITE_P(OutOfPlay, BackgroundStops, ::testing::Values("DieAlarm", "GrabbedAlarm"),
                         [](const auto& info) { return std::string(info.param); });

// ---- the title menu --------------------------------------------------------------------------

// Stand-ins for the menu scenes, so that a load can be seen to happen.
struct MenuScenes {
    testing_support::TempAssets layer;
    MenuScenes() {
        for (const char* s : {"personaje", "vorla", "estadisticas", "kreditos", "Secreto"})
            layer.write(std::string("scenes/") + s + ".json", R"({"objects": []})");
    }
    std::vector<std::string> roots() const { return {gameAssets(), layer.path()}; }
};

vk::InputSnapshot press(const std::string& button) {
    vk::InputSnapshot in;
    in.presses = {button};
    return in;
}

// A seed whose first draw from [1, 4) is `draw`.
std::uint64_t seedDrawing(int draw) {
    for (std::uint64_t s = 1; s < 1000; ++s)
        if (vk::Random(s).range(1, 4) == draw) return s;
    ADD_FAILURE() << "no seed draws " << draw;
    return 0;
}

struct MenuCase {
    const char* name;
    const char* button;
    int draw;
    const char* clip;
    const char* call;
    const char* scene;
};

class MenuButton : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuButton, FirstPressSoundsAndItsSceneLoadsOneSecondLater) {
    const MenuCase& c = GetParam();
    MenuScenes menus;
    RunWorld w("juego", 7, menus.roots());
    w.frames(5);
    w.takeTrace();
    w.game->random().reseed(seedDrawing(c.draw));
    w.frame(press(c.button));
    const std::int64_t pressed = w.game->frameNumber();
    auto trace = w.takeTrace();
    auto sounds = eventsOf(trace, "sound", "GameController");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], c.clip);
    EXPECT_EQ(sounds[0]["mode"], "play");
    EXPECT_EQ(controller(w).rand, c.draw);
    EXPECT_TRUE(controller(w).flagSelect);

    w.frames(59);
    EXPECT_EQ(w.game->sceneName(), "juego");
    EXPECT_TRUE(eventsOf(w.takeTrace(), "scene").empty());
    w.frame();
    trace = w.takeTrace();
    auto calls = eventsOf(trace, "call", "GameController");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["name"], c.call);
    EXPECT_EQ(calls[0]["f"], pressed + 60);
    auto scenes = eventsOf(trace, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], c.scene);
    EXPECT_EQ(w.game->sceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuButton,
    ::testing::Values(MenuCase{"Personajes_Draw1", "button1", 1, "HUD3", "selectPersonaje", "personaje"},
                      MenuCase{"Galeria_Draw2", "button2", 2, "HUD3", "selectVorla", "vorla"},
                      MenuCase{"Estadisticas_Draw3", "button3", 3, "HUD4", "selectEstadisticas",
                               "estadisticas"},
                      MenuCase{"Creditos_Draw1", "button4", 1, "HUD3", "selectKreditos", "kreditos"},
                      MenuCase{"Creditos_Draw3", "button4", 3, "HUD4", "selectKreditos", "kreditos"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuButtons, LaterPressesAreSilentButStillLoadAndTheFirstLoadWins) {
    MenuScenes menus;
    RunWorld w("juego", 7, menus.roots());
    w.frames(5);
    w.takeTrace();
    w.frame(press("button2"));
    const std::int64_t first = w.game->frameNumber();
    w.frames(10);
    w.frame(press("button3"));
    w.frame(press("button1"));
    auto trace = w.takeTrace();
    EXPECT_EQ(eventsOf(trace, "sound", "GameController").size(), 1u);
    EXPECT_EQ(eventsOf(trace, "invoke", "GameController").size(), 3u);

    while (w.game->frameNumber() < first + 60) w.frame();
    trace = w.takeTrace();
    auto scenes = eventsOf(trace, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "vorla");
    EXPECT_EQ(scenes[0]["f"], first + 60);
    // The later loads went with the scene that scheduled them.
    w.frames(120);
    EXPECT_TRUE(eventsOf(w.takeTrace(), "scene").empty());
    EXPECT_EQ(w.game->sceneName(), "vorla");
}

TEST(MenuButtons, TheSecretButtonWorksOnce) {
    MenuScenes menus;
    RunWorld w("juego", 7, menus.roots());
    w.frames(5);
    w.takeTrace();
    w.frame(press("button5"));
    const std::int64_t first = w.game->frameNumber();
    EXPECT_TRUE(controller(w).reproducted);
    EXPECT_FALSE(controller(w).flagSelect);
    w.frames(20);
    w.frame(press("button5"));
    auto trace = w.takeTrace();
    auto sounds = eventsOf(trace, "sound", "GameController");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "wellDone");
    auto invokes = eventsOf(trace, "invoke", "GameController");
    ASSERT_EQ(invokes.size(), 1u);
    EXPECT_EQ(invokes[0]["name"], "selectSecreto");

    while (w.game->frameNumber() < first + 60) w.frame();
    auto scenes = eventsOf(w.takeTrace(), "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "Secreto");
    EXPECT_EQ(scenes[0]["f"], first + 60);
}

// The title's buttons sit outside the touch start zone at every screen shape from 4:3 to 21:9 (the
// view keeps 16:9 and a wider screen puts bars beside it, which widens the zone over the view):
// a tap anywhere on a button presses it and never starts a run.
struct ScreenCase {
    const char* name;
    int w, h;
};

class TitleButtonsOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TitleButtonsOnScreen, ATapOnAnyPartOfAButtonPressesItAndNeverStartsTheRun) {
    const ScreenCase sc = GetParam();
    for (int n = 1; n <= 5; ++n) {
        // Its corners, just inside, and its middle.
        for (const auto& [fx, fy] :
             {std::pair{-0.49f, 0.49f}, std::pair{0.49f, -0.49f}, std::pair{0.49f, 0.49f},
              std::pair{-0.49f, -0.49f}, std::pair{0.0f, 0.0f}}) {
            MenuScenes menus;
            RunWorld w("juego", 7, menus.roots());
            w.frames(5);
            const std::string name = "button" + std::to_string(n);
            const vk::Object* b = w.game->find(name);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->button);
            const vk::Vec2 at{b->position().x + fx * b->button->size.x,
                              b->position().y + fy * b->button->size.y};
            const vk::Vec2 px = vk::Camera::worldToScreen(at, sc.w, sc.h);
            vk::InputSnapshot began = touches(sc.w, {{1, px.x, px.y, vk::TouchPhase::Began}});
            vk::InputSnapshot ended = touches(sc.w, {{1, px.x, px.y, vk::TouchPhase::Ended}});
            began.screenHeight = ended.screenHeight = sc.h;
            w.frame(began);
            w.frame(ended);
            EXPECT_FALSE(w.varkun().localStart)
                << name << " at (" << at.x << ", " << at.y << ") started a run";
            EXPECT_EQ(controller(w).BGVelocity, 0) << name;
            const bool pressed = n == 5 ? controller(w).reproducted : controller(w).flagSelect;
            EXPECT_TRUE(pressed) << name << " at (" << at.x << ", " << at.y << ") was not pressed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleButtonsOnScreen,
                         ::testing::Values(ScreenCase{"4x3", 1440, 1080}, ScreenCase{"16x10", 1280, 800},
                                           ScreenCase{"16x9", 1280, 720}, ScreenCase{"19p5x9", 2340, 1080},
                                           ScreenCase{"20x9", 2400, 1080}, ScreenCase{"21x9", 2520, 1080},
                                           ScreenCase{"phone844x390", 844, 390}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- title-only objects ----------------------------------------------------------------------

// One title object made before the director, one after: each goes with the director's start,
// in the start frame or the one after, by which of the two updates first.
TEST(Destroystart, TitleObjectsGoWithTheDirectorsStart) {
    RunWorld w("title_start");
    w.frames(30);
    EXPECT_NE(w.game->find("titleBefore"), nullptr);
    EXPECT_NE(w.game->find("titleAfter"), nullptr);
    w.frame(keyDown(Key::Up));
    EXPECT_NE(w.game->find("titleBefore"), nullptr);
    EXPECT_EQ(w.game->find("titleAfter"), nullptr);
    w.frame();
    EXPECT_EQ(w.game->find("titleBefore"), nullptr);
}

// ---- a whole run -----------------------------------------------------------------------------

TEST(RunScene, TitleRunDeathOverlayAndOneCommit) {
    testing_support::SessionRun run("juego", "70 key up down\n71 key up up\n420 press GoBack\n", 3);
    ASSERT_TRUE(run.started());
    auto trace = run.until(69);
    // The prompt blinks in the title: blank on 25, back on 50.
    auto prompt = eventsOf(trace, "text", "jumpToStart");
    ASSERT_EQ(prompt.size(), 3u);
    EXPECT_EQ(prompt[0]["f"], 1);  // the scene's own text
    prompt.erase(prompt.begin());
    EXPECT_EQ(prompt[0]["f"], 25);
    EXPECT_EQ(prompt[0]["text"], "");
    EXPECT_EQ(prompt[1]["f"], 50);
    EXPECT_EQ(prompt[1]["text"], "Salta para empezar");
    EXPECT_EQ(run.object("distance bar").text->text(), "00000000");

    run.until(70);
    EXPECT_EQ(run.object("jumpToStart").text, nullptr);
    EXPECT_NE(run.find("button1"), nullptr);
    auto distance = eventsOf(run.until(71), "text", "distance bar");
    // The title menu went with the director's start.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(run.find("button" + std::to_string(n)), nullptr) << n;
    // From the frame after the start the distance counts, one a frame, shown every frame.
    for (const auto& e : eventsOf(run.until(150), "text", "distance bar")) distance.push_back(e);
    ASSERT_EQ(distance.size(), 80u);
    for (std::size_t i = 0; i < distance.size(); ++i) {
        EXPECT_EQ(distance[i]["f"], 71 + static_cast<int>(i));
        EXPECT_EQ(distance[i]["text"], leadingZeros(static_cast<int>(i) + 1) + std::to_string(i + 1));
    }
    run.game().sendMessage(nullptr, run.object("varkun"), "DieAlarm");
    auto& hud = run.behaviour<HUDController>("HUD");
    const std::int32_t ran = hud.distanceValor;
    EXPECT_EQ(ran, 80);

    // First dead frame 151: the overlay comes 180 frames later, and not before.
    trace = run.until(330);
    EXPECT_EQ(hud.distanceValor, ran);
    EXPECT_FALSE(hud.bol1);
    EXPECT_GT(run.object("sombra").position().y, 11.25f + 11.25f);
    trace = run.until(331);
    auto shadow =
        testing_support::eventsMatching(trace, {{"ev", "call"}, {"obj", "HUD"}, {"name", "ShadowDown"}});
    ASSERT_FALSE(shadow.empty());
    EXPECT_EQ(shadow[0]["f"], 331);
    EXPECT_TRUE(hud.bol1);
    EXPECT_EQ(run.object("sombra").position().x, 0.0f);
    EXPECT_EQ(run.object("sombra").position().y, 0.0f);
    EXPECT_EQ(run.object("GoBack").position().x, 17.0f);
    EXPECT_EQ(run.object("GoBack").position().y, -9.0f);

    // The die state committed the run once, with its distance as the record.
    run.until(400);
    auto deaths = testing_support::eventsMatching(run.trace(), {{"ev", "store"}, {"key", "muertesTotales"}});
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["value"], 1);
    auto record = testing_support::eventsMatching(run.trace(), {{"ev", "store"}, {"key", "record"}});
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0]["value"], ran);

    // The way out begins a new run: the scene loaded anew, back in its title state.
    trace = run.until(420);
    auto scenes = eventsOf(trace, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "juego");
    EXPECT_EQ(scenes[0]["f"], 420);
    EXPECT_EQ(run.behaviour<HUDController>("HUD").distanceValor, 0);
    EXPECT_GT(run.object("sombra").position().y, 11.25f + 11.25f);
}

}  // namespace
}  // namespace varkun::testing
