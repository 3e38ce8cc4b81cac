// The run HUD: the prompt's blink, the distance counter, the death overlay and icon, the title
// pieces and the per-skin collectible icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/gfx/sprite.hpp"
#include "engine/ui/text.hpp"
#include "game/run/hud_controller.hpp"
#include "game/run/hud_start_script.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/known_keys_store.hpp"

namespace varkun::testing {
namespace {

using vk::Key;

// Looks the controller up by name on each call, so a test can read and write its fields directly
// between frames. A missing controller throws, because gtest's ASSERT macros cannot be used in a
// function that returns a value.
HUDController& hud(RunWorld& w) {
    auto* h = w.game->find("HUD")->behaviour<HUDController>();
    if (!h) throw std::runtime_error("no HUDController");
    return *h;
}
// Reads the text on the bar itself rather than the controller's counter, so a test notices when
// the two disagree.
std::string distanceShown(RunWorld& w) {
    return w.game->find("distance bar")->text->text();
}

// ---- distance --------------------------------------------------------------------------------

struct DistanceCase {
    const char* name;
    std::int32_t distance;
    const char* text;
};

class DistanceText : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceText, PaddedToEightDigits) {
    const DistanceCase& c = GetParam();
    RunWorld w("juego");
    w.frame();
    // In the title the counter stands still, so the value set is the value shown next frame.
    hud(w).distanceValor = c.distance;
    w.frame();
    EXPECT_EQ(distanceShown(w), c.text);
    // distanceMessage holds just the zeros put in front of the number. For 10 the text is
    // "00000010": eight characters less two digits leaves six zeros. For 123456789 nothing is left
    // over, so the padding must be empty.
    const std::string digits = std::to_string(c.distance);
    EXPECT_EQ(hud(w).distanceMessage,
              std::string(c.text).substr(0, std::string(c.text).size() - digits.size()));
}

// The values sit on both sides of the width limit: 9999999 still gets one zero, 10000000 fills the
// eight places exactly, and a ninth digit widens the text instead of being cut off.
INSTANTIATE_TEST_SUITE_P(Distances, DistanceText,
                         ::testing::Values(DistanceCase{"Zero", 0, "00000000"},
                                           DistanceCase{"Nine", 9, "00000009"},
                                           DistanceCase{"Ten", 10, "00000010"},
                                           DistanceCase{"SevenNines", 9999999, "09999999"},
                                           DistanceCase{"EightDigits", 10000000, "10000000"},
                                           DistanceCase{"NineDigits", 123456789, "123456789"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the prompt ------------------------------------------------------------------------------

TEST(HUDPrompt, BlinksOffOn25AndOnOn50) {
    RunWorld w("juego");
    w.frame();  // builds the scene, with the prompt's own text
    w.takeTrace();
    // Frames 2 to 24: the first blink falls on frame 25, so no text event may appear yet.
    w.frames(23);
    EXPECT_TRUE(eventsOf(w.takeTrace(), "text", "jumpToStart").empty());
    EXPECT_EQ(w.game->find("jumpToStart")->text->text(), "Salta para empezar");
    // Runs on to frame 124, one short of the next toggle at 125, so exactly four events are
    // expected.
    w.frames(100);
    auto blink = eventsOf(w.takeTrace(), "text", "jumpToStart");
    ASSERT_EQ(blink.size(), 4u);
    const int frames[] = {25, 50, 75, 100};
    const char* texts[] = {"", "Salta para empezar", "", "Salta para empezar"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(blink[i]["f"], frames[i]);
        EXPECT_EQ(blink[i]["text"], texts[i]);
    }
    // The blink count goes up by one each frame from the first, while the distance stays at zero
    // until a run starts.
    EXPECT_EQ(hud(w).cont, 124);
    EXPECT_EQ(hud(w).distanceValor, 0);
}

class PromptAtStart : public ::testing::TestWithParam<int> {};

// Whatever the blink shows, the prompt goes the frame the start holds and the count begins next.
TEST_P(PromptAtStart, GoneTheFrameTheRunStarts) {
    const int startFrame = GetParam();
    RunWorld w("juego");
    // Idles up to the frame before, so that the press arrives on frame startFrame itself.
    w.frames(startFrame - 1);
    w.frame(keyDown(Key::Up));
    EXPECT_TRUE(hud(w).startGame);
    // The object must still be found here; it is its text that has been taken away.
    EXPECT_EQ(w.game->find("jumpToStart")->text, nullptr);
    EXPECT_EQ(hud(w).distanceValor, 0);
    EXPECT_EQ(distanceShown(w), "00000000");
    // The distance grows by one per frame from the frame after the press, so 137 frames give
    // exactly 137 and the start frame itself adds nothing.
    w.frames(137);
    EXPECT_EQ(hud(w).distanceValor, 137);
    EXPECT_EQ(distanceShown(w), "00000137");
    // The blink count stops with the press: 137 frames later it still holds the start frame.
    EXPECT_EQ(hud(w).cont, startFrame);
}

// 10 comes before the first blink, 25 and 50 land on toggling frames, 30 falls in the blank half,
// and 74 is the last frame before the text goes blank again.
INSTANTIATE_TEST_SUITE_P(BlinkPhases, PromptAtStart, ::testing::Values(10, 25, 30, 50, 74),
                         [](const auto& info) { return "Frame" + std::to_string(info.param); });

// ---- out of play -----------------------------------------------------------------------------

TEST(HUDOverlay, ComesThreeSecondsAfterTheGrabBeganThoughDeathComesLater) {
    RunWorld w("juego");
    w.frames(2);
    w.frame(keyDown(Key::Up));
    w.frames(60);
    const std::int32_t ran = hud(w).distanceValor;
    const vk::Vec3 hidden = w.game->find("sombra")->position();
    w.send("GrabbedAlarm");
    w.frame();
    const std::int64_t grabbed = w.game->frameNumber();
    // The distance is already frozen on the frame that handles the grab, well before the death.
    EXPECT_EQ(hud(w).distanceValor, ran);
    while (w.game->frameNumber() < grabbed + 179) w.frame();
    // At 179 frames after the grab the character is dead but the overlay is still hidden. One more
    // frame makes 180, three seconds at 60 frames a second. A wait counted from the death would
    // end much later.
    EXPECT_TRUE(w.varkun().isDie);  // the grab killed it on its 136th frame
    EXPECT_FALSE(hud(w).bol1);
    EXPECT_EQ(w.game->find("sombra")->position().y, hidden.y);
    w.frame();
    EXPECT_TRUE(hud(w).bol1);
    const vk::Vec3 down = w.game->find("sombra")->position();
    EXPECT_EQ(down.x, 0.0f);
    EXPECT_EQ(down.y, 0.0f);
    const vk::Vec3 way = w.game->find("GoBack")->position();
    EXPECT_EQ(way.x, 17.0f);
    EXPECT_EQ(way.y, -9.0f);
    EXPECT_EQ(hud(w).distanceValor, ran);
}

struct IconCase {
    const char* name;
    std::int32_t temporal;
    int frames;           // frames after the overlay came down
    const char* picture;  // nullptr: the icon stays hidden
    std::int32_t iconCont;
};

class DeathIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(DeathIcon, ShowsItsVariantsPictures) {
    const IconCase& c = GetParam();
    RunWorld w("juego");
    w.frame();
    // Writing temporal by hand picks the variant, and calling ShadowDown directly brings the
    // overlay down without playing a run to its end. The case's frames are counted from that call.
    hud(w).temporal = c.temporal;
    hud(w).ShadowDown();
    w.frames(c.frames);
    const vk::Sprite& icon = *w.game->find("deathicon")->sprite;
    EXPECT_EQ(icon.visible(), c.picture != nullptr);
    // A hidden icon has a null expected name, which cannot be compared as text.
    if (c.picture) {
        EXPECT_EQ(icon.picture(), c.picture);
    }
    EXPECT_EQ(hud(w).iconCont, c.iconCont);
}

// The moving variants give each picture 25 frames. In variant 2, frame 101 is in the fifth slot,
// (101 - 1) / 25 = 4 counted from zero, so deathIcon5 shows. Ten pictures make a cycle of 250: on
// frame 250 the counter is back at 0 with the last picture still up, and frame 251 starts again at
// deathIcon1. Variant 1 has two pictures and a cycle of 50, so frame 51 matches frame 1.
INSTANTIATE_TEST_SUITE_P(Variants, DeathIcon,
                         ::testing::Values(IconCase{"AlternatesFirst", 1, 1, "deathIcon6", 1},
                                           IconCase{"AlternatesSecond", 1, 26, "deathIcon8", 26},
                                           IconCase{"AlternatesWrapsAfter49", 1, 51, "deathIcon6", 1},
                                           IconCase{"ForwardsFirst", 2, 1, "deathIcon1", 1},
                                           IconCase{"ForwardsFifth", 2, 101, "deathIcon5", 101},
                                           IconCase{"ForwardsLast", 2, 249, "deathIcon10", 249},
                                           IconCase{"ForwardsCounterWraps", 2, 250, "deathIcon10", 0},
                                           IconCase{"ForwardsAgainAfterWrap", 2, 251, "deathIcon1", 1},
                                           IconCase{"BackwardsFirst", 3, 1, "deathIcon10", 1},
                                           IconCase{"BackwardsLast", 3, 226, "deathIcon1", 226},
                                           IconCase{"StillFive", 4, 300, "deathIcon5", 0},
                                           IconCase{"StillTen", 5, 300, "deathIcon10", 0},
                                           IconCase{"EyesFirst", 6, 1, "deathIcon9", 1},
                                           IconCase{"EyesSecond", 6, 26, "deathIcon10", 26},
                                           IconCase{"NoneSeven", 7, 300, nullptr, 0},
                                           IconCase{"NoneThirtyNine", 39, 300, nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HUDOverlay, ShadowDownWorksOnce) {
    RunWorld w("juego");
    w.frame();
    hud(w).ShadowDown();
    // Moves the overlay away from the height of 0 it comes down to, so that a second placement
    // would show up as a changed position.
    w.game->find("sombra")->setPosition({0.0f, 30.0f, 0.0f});
    hud(w).ShadowDown();
    EXPECT_EQ(w.game->find("sombra")->position().y, 30.0f);
}

// ---- title pieces ----------------------------------------------------------------------------

struct PieceCase {
    const char* name;
    float x;
    bool gone;
};

class TitlePieceLimit : public ::testing::TestWithParam<PieceCase> {};

// The limit is strict: a piece at exactly -60 stays and one at -60.01 is gone after a single
// frame. No run is started, so a surviving piece must also keep the x it was given.
TEST_P(TitlePieceLimit, GoesOnlyBelowMinusSixtyEvenBeforeTheStart) {
    const PieceCase& c = GetParam();
    RunWorld w("juego");
    w.frame();
    w.game->find("title")->setPosition({c.x, 5.0f, 0.0f});
    w.frame();
    vk::Object* piece = w.game->find("title");
    EXPECT_EQ(piece == nullptr, c.gone);
    if (piece) {
        EXPECT_EQ(piece->position().x, c.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, TitlePieceLimit,
                         ::testing::Values(PieceCase{"JustBelow", -60.01f, true},
                                           PieceCase{"AtTheLimit", -60.0f, false},
                                           PieceCase{"OnScreen", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TitlePiece, SlidesOffAfterTheStartUntilPastMinusSixty) {
    RunWorld w("juego");
    w.frames(3);
    const float x0 = w.game->find("title")->position().x;
    w.frame(keyDown(Key::Up));
    // The piece already moves on the frame of the press, which is why the frame count below starts
    // at 1 and not 0.
    float x = x0 - 0.195f;
    EXPECT_FLOAT_EQ(w.game->find("title")->position().x, x);
    int frames = 1;
    // The cap of 1000 frames makes a piece that never leaves fail the test instead of hanging it.
    while (w.game->find("title") && frames < 1000) {
        w.frame();
        ++frames;
    }
    // Slides the same whether or not the start signal still holds; goes the frame it passes -60.
    int expected = 0;
    // Repeats the slide one float step at a time, since a division could round differently and be
    // a frame off. From x = 0, for example, 307 steps reach about -59.87 and the 308th passes -60,
    // giving 308.
    for (float p = x0; !(p < -60.0f); p -= 0.195f) ++expected;
    EXPECT_EQ(frames, expected);
}

// ---- collectible icons -----------------------------------------------------------------------

class MatesIcons : public ::testing::TestWithParam<int> {};

TEST_P(MatesIcons, OnlyTheSelectedSkinsIconStays) {
    const int skin = GetParam();
    testing_support::KnownKeysStore store;
    // The skin has to be in the store before the world is built with it. The store is also
    // declared first so that it outlives the world that holds its pointer.
    store.set("skinSaved", skin);
    RunWorld w("juego", 7, fixtureRoot(), &store);
    w.frames(2);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(w.game->find("matesIcon" + std::to_string(n)) != nullptr, n == skin) << "icon " << n;
}

// Range leaves out its end, so the skins are 0 to 4, matching the five icons checked.
INSTANTIATE_TEST_SUITE_P(Skins, MatesIcons, ::testing::Range(0, 5),
                         [](const auto& info) { return "Skin" + std::to_string(info.param); });

}  // namespace
}  // namespace varkun::testing
