// The collectible on its real template in the run scene: counting, the HUD's count, its sound and
// the look that follows the selected skin.
#include "game/hazards/mate_controller.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/gfx/animator.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using testing_support::eventsMatching;

// The run scene, in its title state: the character stands at (-12, -9).
struct Juego : RunWorld {
    // The skin is stored after the scene is built and before its two frames run, so a holder that
    // reads the store in those frames finds it. The closing takeTrace throws away the start-up
    // events, leaving each test's trace to begin with its own actions.
    explicit Juego(int skin = 0) : RunWorld("juego", 7, fixtureRoot()) {
        store->set("skinSaved", skin);
        frames(2);
        takeTrace();
    }
    // Throws when the template is missing, so callers can take a reference without checking it.
    // The reference must not be used after the object is destroyed.
    vk::Object& place(float x, float y) {
        vk::Object* o = game->instantiate("mate", {x, y, 0.0f}, 0.0f);
        if (!o) throw std::runtime_error("no mate template");
        return *o;
    }
    std::string matesBar() { return game->find("mates bar")->text->text(); }
};

enum class Player { Alive, Dead, Grabbed };

// The parameter is the character's state at the moment of the pickup; the expectations are the
// same for the three states.
class MatePickup : public ::testing::TestWithParam<Player> {};

TEST_P(MatePickup, EveryEntryCountsAndTheBarShowsTheNewTotal) {
    Juego w;
    // The state is set before the mate is placed, so the very first contact already meets a dead
    // or grabbed character.
    if (GetParam() == Player::Dead) w.varkun().isDie = true;
    if (GetParam() == Player::Grabbed) w.varkun().grabbed = true;
    EXPECT_EQ(w.matesBar(), "0");
    // This is the spot where the character stands, so one frame is enough for the contact.
    vk::Object& m = w.place(-12.0f, -9.0f);
    w.frame();
    EXPECT_EQ(w.varkun().intMates, 1);
    EXPECT_EQ(w.matesBar(), "1");
    EXPECT_FALSE(m.sprite->visible());
    auto* mate = m.behaviour<mateController>();
    ASSERT_NE(mate, nullptr);
    // The drawn number names the clip, so its range is checked first: a draw of 2 must have played
    // "coin2", and 4 would name no expected clip.
    ASSERT_GE(mate->randomxd, 1);
    ASSERT_LE(mate->randomxd, 3);
    auto trace = w.takeTrace();
    EXPECT_EQ(eventsMatching(trace, {{"ev", "message"}, {"to", "varkun"}, {"name", "MoreMates"}}).size(), 1u);
    const auto sounds = eventsMatching(trace, {{"ev", "sound"}, {"obj", "mate"}, {"mode", "play"}});
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "coin" + std::to_string(mate->randomxd));

    // Out of it and in again: hidden, but it counts once more.
    m.setPosition({-12.0f, 6.0f, 0.0f});
    // At y 6 the mate is 15 units above the character. The frames spent there end the contact,
    // since the count rises on entering and not on staying; without them the return would not be a
    // new entry.
    w.frames(2);
    EXPECT_EQ(w.varkun().intMates, 1);
    m.setPosition({-12.0f, -9.0f, 0.0f});
    w.frame();
    EXPECT_EQ(w.varkun().intMates, 2);
    EXPECT_EQ(w.matesBar(), "2");
    // Hiding the sprite is all that happens to the object: it stays in the scene, which is why a
    // second entry can count.
    EXPECT_FALSE(m.destroyed());
}

INSTANTIATE_TEST_SUITE_P(Players, MatePickup, ::testing::Values(Player::Alive, Player::Dead, Player::Grabbed),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Player::Alive:
                                     return std::string("Alive");
                                 case Player::Dead:
                                     return std::string("Dead");
                                 default:
                                     return std::string("Grabbed");
                             }
                         });

// Thirty separate mates give thirty draws. With even odds, the chance of missing one of three
// clips is about 3 * (2/3)^30, or 0.002%, and the fixed seed of the world keeps the outcome from
// varying between runs.
TEST(MatePickup, ThePickupSoundsAreAllDrawn) {
    Juego w;
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i) {
        vk::Object& m = w.place(-12.0f, -9.0f);
        w.frame();
        for (const auto& e : eventsMatching(w.takeTrace(), {{"ev", "sound"}, {"obj", "mate"}}))
            heard.insert(e["clip"].get<std::string>());
        // The used mate goes before the next one is placed, so each round has a single mate on the
        // character and the total ends at exactly 30.
        w.game->destroy(m);
        w.frame();
    }
    EXPECT_EQ(heard, (std::set<std::string>{"coin1", "coin2", "coin3"}));
    EXPECT_EQ(w.varkun().intMates, 30);
    EXPECT_EQ(w.matesBar(), "30");
}

TEST(MatePickup, OnlyTheCharacterPicksItUp) {
    Juego w;
    // Twelve units to the right of the character, so the probe is what meets it.
    vk::Object& m = w.place(0.0f, -9.0f);
    w.game->instantiate("probe", {0.0f, -9.0f, 0.0f}, 0.0f);  // something else passing through it
    w.frames(3);
    const auto trace = w.takeTrace();
    // A contact may be reported with either object as "a", so one order is enough. Without this
    // check the test would also pass if the two had never touched.
    ASSERT_FALSE(eventsMatching(trace, {{"ev", "contact"}, {"a", "mate"}, {"b", "probe"}}).empty() &&
                 eventsMatching(trace, {{"ev", "contact"}, {"a", "probe"}, {"b", "mate"}}).empty())
        << "the probe never met it";
    EXPECT_TRUE(m.sprite->visible());
    EXPECT_EQ(w.varkun().intMates, 0);
    EXPECT_EQ(w.matesBar(), "0");
}

struct LookCase {
    int skin;
    const char* state;  // "" when the template's own picture stays
};

class MateLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(MateLook, FollowsTheSelectedSkin) {
    const LookCase& c = GetParam();
    Juego w(c.skin);
    // Far from the character at (-12, -9), so it is not picked up and hidden before its look is
    // read.
    vk::Object& m = w.place(10.0f, 0.0f);
    w.frame();
    EXPECT_EQ(m.animator->current(), c.state);
    if (*c.state == '\0') {
        EXPECT_EQ(m.sprite->picture(), "mate_0");
    }
}

// Skins 0 to 4 have a look each; 5 and -1 lie just outside that range on both sides. Test names
// can't hold a minus sign, so the number goes through numberName.
INSTANTIATE_TEST_SUITE_P(Skins, MateLook,
                         ::testing::Values(LookCase{0, "mateAnim"}, LookCase{1, "choriAnim"},
                                           LookCase{2, "fernetAnim"}, LookCase{3, "terereAnim"},
                                           LookCase{4, "GuaymallenAnim"}, LookCase{5, ""}, LookCase{-1, ""}),
                         [](const auto& info) { return "Skin" + numberName(info.param.skin); });

}  // namespace
}  // namespace varkun::testing
