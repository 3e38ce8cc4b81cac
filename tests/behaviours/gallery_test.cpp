// The gallery shop on its real scene: buying tombs with the saved coins, the row's ends, and the
// screen that breaks after sixteen pushes past an end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/sprite.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/menus/vorla_controller.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/known_keys_store.hpp"
#include "tests/support/run_binary.hpp"

namespace varkun::testing {
namespace {

// Plays the gallery scene with scripted presses and checks the text, sprites, sounds and saved
// values that result. Most tests build a Gallery, which puts the coins in the store before the
// opening frame, then press controls by name. Store values can be read right after a press, while
// the tomb's look is mostly checked a frame later. Events pile up in the trace until taken, so it
// is emptied before the step whose sounds are counted. The last test runs the game as a separate
// process on a database file.
constexpr vk::Color kWhite{1, 1, 1, 1};
constexpr vk::Color kBlack{0, 0, 0, 1};

vk::InputSnapshot press(std::vector<std::string> names) {
    vk::InputSnapshot in;
    in.presses = std::move(names);
    return in;
}

// The gallery scene with its own checked store; the first frame has run.
struct Gallery {
    // Declared before the world, which is given its address: members are built in this order and
    // destroyed in reverse, so the store outlives the world.
    testing_support::KnownKeysStore store;
    RunWorld w{"vorla", 7, {gameAssets()}, &store};

    explicit Gallery(std::int32_t coins = 0) {
        // Set before the first frame, because a test may read the balance text straight after
        // construction.
        store.set("coinSaved", coins);
        w.frame();
        w.takeTrace();
    }
    // Looks the controller up on each call, so it also works after a scene reload. The reference
    // is writable although the method is const, which lets a test set imageSelect directly.
    vorlaController& shop() const {
        auto* c = w.game->find("gallery")->behaviour<vorlaController>();
        if (!c) throw std::runtime_error("no vorlaController");
        return *c;
    }
    std::string textOf(const std::string& name) const { return w.game->find(name)->text->text(); }
    const vk::Sprite& spriteOf(const std::string& name) const { return *w.game->find(name)->sprite; }
    // Gives each press its own frame, so 15 presses are 15 updates; zero times runs no frame at
    // all, as in the cases that stay on the first tomb.
    void pressing(const std::string& name, int times = 1) {
        for (int i = 0; i < times; ++i) w.frame(press({name}));
    }
    // Taking the trace empties it, so a second call sees only sounds made since the first. The
    // filter leaves out the arrows' clicks.
    std::vector<nlohmann::json> laughs() {
        std::vector<nlohmann::json> out;
        for (const auto& e : eventsOf(w.takeTrace(), "sound", "gallery")) out.push_back(e);
        return out;
    }
};

TEST(vorlaController, OpensOnTheFirstTombUnbought) {
    Gallery g(75);
    EXPECT_EQ(g.textOf("counter"), "Tumba  1 / 13");
    EXPECT_EQ(g.textOf("balance"), "75");
    EXPECT_EQ(g.textOf("price"), "50");
    EXPECT_EQ(g.spriteOf("tomb").picture(), "tomb1");
    // 75 coins already cover the price of 50, so the black tint and padlock follow from the
    // missing purchase, not from a short balance.
    EXPECT_EQ(g.spriteOf("tomb").tint(), kBlack);
    EXPECT_TRUE(g.spriteOf("padlock").visible());
    EXPECT_TRUE(g.spriteOf("priceCoin").visible());
}

// Every tomb of the row, walked with the right arrow: its number, picture and price.
TEST(vorlaController, EachTombShowsItsPictureAndPrice) {
    struct Row {
        const char* picture;
        const char* price;
    };
    const Row rows[] = {{"tomb1", "50"},    {"tomb2", "100"},  {"tomb3", "200"},   {"tomb4", "300"},
                        {"tomb5", "400"},   {"tomb6", "500"},  {"tomb7", "600"},   {"tomb8", "700"},
                        {"tomb9", "800"},   {"tomb10", "900"}, {"tomb11", "1000"}, {"tomb12", "1100"},
                        {"tomb13", "10000"}};
    Gallery g;
    for (int i = 0; i < 13; ++i) {
        // Tomb i + 1 is i presses from the start, so the first needs none, and the twelve presses
        // in all stop at the last tomb without pushing past it.
        if (i > 0) g.pressing("right");
        g.w.frame();
        SCOPED_TRACE("tomb " + std::to_string(i + 1));
        EXPECT_EQ(g.textOf("counter"), "Tumba  " + std::to_string(i + 1) + " / 13");
        EXPECT_EQ(g.spriteOf("tomb").picture(), rows[i].picture);
        EXPECT_EQ(g.textOf("price"), rows[i].price);
    }
}

// Keys count from zero while pictures count from one: three steps right reach tomb4, whose key is
// image3, and 1234 coins less its price of 300 leave 934. An already bought tomb has buys false,
// yet its key must still read 1.
struct BuyCase {
    const char* name;
    int stepsRight;  // from the first tomb
    std::int32_t coins;
    bool alreadyBought;
    const char* key;
    bool buys;
    std::int32_t coinsAfter;
};

class Buying : public ::testing::TestWithParam<BuyCase> {};

TEST_P(Buying, TakesThePriceOnlyWhenTheBalanceCoversIt) {
    const BuyCase& c = GetParam();
    Gallery g(c.coins);
    if (c.alreadyBought) g.store.set(c.key, 1);
    g.pressing("right", c.stepsRight);
    g.w.frame();
    g.w.takeTrace();

    g.pressing("buy");
    EXPECT_EQ(g.store.get(c.key), c.buys || c.alreadyBought ? 1 : 0);
    EXPECT_EQ(g.store.get("coinSaved"), c.coinsAfter);
    auto sounds = g.laughs();
    if (c.buys) {
        // Stops on a wrong count, since the next line indexes the first sound. Any of the three
        // clips will do.
        ASSERT_EQ(sounds.size(), 1u);
        const std::string clip = sounds[0]["clip"];
        EXPECT_TRUE(clip == "risa1" || clip == "risa2" || clip == "risa3") << clip;
    } else {
        EXPECT_TRUE(sounds.empty());
    }

    // The request does not wait for the coins: a later frame with enough of them buys nothing.
    if (!c.buys) {
        // 20000 is above even the dearest price of 10000, so a purchase left pending would show up
        // as a changed key or balance.
        g.store.set("coinSaved", 20000);
        g.w.frames(3);
        EXPECT_EQ(g.store.get(c.key), c.alreadyBought ? 1 : 0);
        EXPECT_EQ(g.store.get("coinSaved"), 20000);
        return;
    }
    // From the next frame the tomb shows in colour, with no price, padlock or coin.
    g.w.frame();
    EXPECT_EQ(g.spriteOf("tomb").tint(), kWhite);
    EXPECT_EQ(g.textOf("price"), "");
    EXPECT_FALSE(g.spriteOf("padlock").visible());
    EXPECT_FALSE(g.spriteOf("priceCoin").visible());
    EXPECT_EQ(g.textOf("balance"), std::to_string(c.coinsAfter));
}

// 50 against 49 and 10000 against 9999 pin the limit from both sides at the cheapest and the
// dearest tomb: a balance equal to the price is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, Buying,
    ::testing::Values(BuyCase{"ExactBalanceBuysAndLeavesNothing", 0, 50, false, "image0", true, 0},
                      BuyCase{"MoreThanThePriceKeepsTheRest", 3, 1234, false, "image3", true, 934},
                      BuyCase{"OneCoinShortDoesNothing", 0, 49, false, "image0", false, 49},
                      BuyCase{"NoCoinsDoesNothing", 4, 0, false, "image4", false, 0},
                      BuyCase{"TheDearestAtItsPrice", 12, 10000, false, "image12", true, 0},
                      BuyCase{"TheDearestOneShort", 12, 9999, false, "image12", false, 9999},
                      BuyCase{"AlreadyBoughtTakesNothing", 2, 5000, true, "image2", false, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(vorlaController, TwoBuyPressesInOneFrameBuyOnce) {
    // 120 coins would pay for the tomb twice, so a repeated purchase would leave 20 instead of 70.
    Gallery g(120);
    // Both controls that buy, and one of them twice, before one update.
    g.w.frame(press({"buy", "tomb", "buy"}));
    EXPECT_EQ(g.store.get("image0"), 1);
    EXPECT_EQ(g.store.get("coinSaved"), 70);
    EXPECT_EQ(g.laughs().size(), 1u);
    g.w.frames(3);
    EXPECT_EQ(g.store.get("coinSaved"), 70);
}

TEST(vorlaController, ABoughtTombStaysBoughtWhenTheGalleryOpensAgain) {
    Gallery g(100);
    g.pressing("buy");
    g.w.game->loadScene("juego");
    g.w.frames(2);
    g.w.game->loadScene("vorla");
    g.w.frames(2);
    EXPECT_EQ(g.shop().imageSelect, 0);
    EXPECT_EQ(g.spriteOf("tomb").picture(), "tomb1");
    EXPECT_EQ(g.spriteOf("tomb").tint(), kWhite);
    EXPECT_EQ(g.textOf("price"), "");
    EXPECT_FALSE(g.spriteOf("padlock").visible());
    EXPECT_EQ(g.store.get("coinSaved"), 50);
    // The next tomb is still for sale.
    g.pressing("right");
    g.w.frame();
    EXPECT_EQ(g.spriteOf("tomb").tint(), kBlack);
    EXPECT_EQ(g.textOf("price"), "100");
}

// Indexes count from zero, so the ends are 0 and 12. startTomb also serves as the number of right
// presses that reach the end, and afterBack is one step inwards: 0 to 1, or 12 to 11.
struct EndCase {
    const char* name;
    const char* pastEnd;  // the arrow pointing past the end
    const char* back;     // the other one
    int startTomb;        // imageSelect at the end
    int afterBack;        // imageSelect after one press of the other arrow
};

class RowEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RowEnd, TheSixteenthPushBreaksTheScreenAndCountsOneSecret) {
    const EndCase& c = GetParam();
    Gallery g(5000);
    // Starting from 3 tells adding from overwriting: the break must give 4, not 1.
    g.store.set("secretosEncontrados", 3);
    g.pressing("right", c.startTomb);
    ASSERT_EQ(g.shop().imageSelect, c.startTomb);

    // Fifteen pushes are one short of the limit: they are counted in imageCharger but leave the
    // tomb, the counter text and the store as they were.
    g.pressing(c.pastEnd, 15);
    g.w.frame();
    EXPECT_EQ(g.shop().imageCharger, 15);
    EXPECT_EQ(g.shop().imageSelect, c.startTomb);
    EXPECT_EQ(g.textOf("counter"), "Tumba  " + std::to_string(c.startTomb + 1) + " / 13");
    EXPECT_NE(g.spriteOf("tomb").picture(), "brokenInterface");
    EXPECT_EQ(g.store.get("interfaceRota"), 0);
    EXPECT_EQ(g.store.get("secretosEncontrados"), 3);

    g.pressing(c.pastEnd);
    EXPECT_EQ(g.textOf("counter"), "Tumba ?/ 13");
    EXPECT_EQ(g.spriteOf("tomb").picture(), "brokenInterface");
    EXPECT_EQ(g.spriteOf("tomb").tint(), kWhite);
    EXPECT_EQ(g.textOf("price"), "");
    EXPECT_FALSE(g.spriteOf("padlock").visible());
    EXPECT_FALSE(g.spriteOf("priceCoin").visible());
    EXPECT_EQ(g.store.get("interfaceRota"), 1);
    EXPECT_EQ(g.store.get("secretosEncontrados"), 4);
    g.w.takeTrace();
    g.w.frames(3);
    EXPECT_TRUE(eventsOf(g.w.takeTrace(), "text", "counter").empty()) << "the counter flickers while broken";

    // Broken, it stays broken, counts nothing more and sells nothing.
    g.pressing(c.pastEnd, 3);
    g.pressing("buy");
    g.w.frames(5);
    EXPECT_EQ(g.textOf("counter"), "Tumba ?/ 13");
    EXPECT_EQ(g.store.get("secretosEncontrados"), 4);
    EXPECT_EQ(g.store.get("coinSaved"), 5000);
    EXPECT_TRUE(g.laughs().empty());

    // The other arrow steps one tomb back inside the row and mends it.
    g.pressing(c.back);
    g.w.frame();
    EXPECT_EQ(g.shop().imageSelect, c.afterBack);
    EXPECT_EQ(g.shop().imageCharger, 0);
    EXPECT_EQ(g.textOf("counter"), "Tumba  " + std::to_string(c.afterBack + 1) + " / 13");
    EXPECT_NE(g.spriteOf("tomb").picture(), "brokenInterface");

    // Breaking it again later is no new secret.
    g.pressing(c.pastEnd, 1 + 16);
    EXPECT_EQ(g.textOf("counter"), "Tumba ?/ 13");
    EXPECT_EQ(g.store.get("secretosEncontrados"), 4);
}

INSTANTIATE_TEST_SUITE_P(Ends, RowEnd,
                         ::testing::Values(EndCase{"PastTheFirstTomb", "left", "right", 0, 1},
                                           EndCase{"PastTheLastTomb", "right", "left", 12, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(vorlaController, AStepResetsThePushesAgainstTheEnd) {
    Gallery g;
    // If the step right kept the count, these 15 and the final push would make 16 and break the
    // screen; a count of 1 shows it was cleared.
    g.pressing("left", 15);
    g.pressing("right");
    g.pressing("left");  // back on the first tomb: one step, no push
    g.pressing("left");  // one push
    g.w.frame();
    EXPECT_EQ(g.shop().imageCharger, 1);
    EXPECT_EQ(g.textOf("counter"), "Tumba  1 / 13");
}

TEST(vorlaController, BreakingWithNoSecretsYetCountsTheFirst) {
    Gallery g;
    g.pressing("left", 16);
    EXPECT_EQ(g.store.get("secretosEncontrados"), 1);
    EXPECT_EQ(g.store.get("interfaceRota"), 1);
}

// A scene that starts on the fourteenth slot, which only a start value can reach.
TEST(vorlaController, TheSlotPastTheRowRepeatsTheLastTombUnderItsOwnKey) {
    Gallery g(10000);
    // The arrows stop at index 12, so the field is written directly. Picture and price stay those
    // of the last tomb, but the key follows the index, so buying marks image13 and leaves image12
    // unbought.
    g.shop().imageSelect = 13;
    g.w.frame();
    EXPECT_EQ(g.textOf("counter"), "Tumba  14 / 13");
    EXPECT_EQ(g.spriteOf("tomb").picture(), "tomb13");
    EXPECT_EQ(g.textOf("price"), "10000");
    g.pressing("buy");
    EXPECT_EQ(g.store.get("image13"), 1);
    EXPECT_EQ(g.store.get("image12"), 0);
    EXPECT_EQ(g.store.get("coinSaved"), 0);
}

TEST(vorlaController, TheBackControlReturnsToTheRun) {
    Gallery g(300);
    g.pressing("back");
    auto sounds = eventsOf(g.w.takeTrace(), "sound", "menu");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "HUD3");
    g.w.frame();
    EXPECT_EQ(g.w.game->sceneName(), "juego");
    EXPECT_EQ(g.store.get("coinSaved"), 300);
}

// The whole process: coins saved by earlier runs, scripted presses, and the database afterwards.
TEST(vorlaScenario, AScriptedVisitBuysATombIntoTheSaveFile) {
    const auto dir = testing_support::tempDir("gallery");
    const std::string db = (dir / "progress.db").string();
    {
        // This scope ends the test's own handle on the database before the game process opens the
        // same file.
        std::string notice;
        auto store = vk::SqliteStore::open(db, notice);
        ASSERT_TRUE(store) << notice;
        store->set("coinSaved", 260);
        ASSERT_TRUE(store->commit()) << store->lastError();
    }
    // Two steps right reach the third tomb at 200, so 260 coins become 60; the fourth costs 300
    // and the second buy does nothing. A run of 30 frames leaves room after the last press on 18.
    testing_support::writeFile(dir / "in.txt",
                               "# to the third tomb, buy it, try the fourth, which costs more than is left\n"
                               "5 press right\n"
                               "8 press right\n"
                               "12 press buy\n"
                               "15 press right\n"
                               "18 press buy\n");
    const std::string trace = (dir / "t.jsonl").string();
    std::string log;
    ASSERT_EQ(
        testing_support::runVarkun({"--headless", "--scene", "vorla", "--frames", "30", "--seed", "1",
                                    "--input", (dir / "in.txt").string(), "--save", db, "--trace", trace},
                                   log),
        0)
        << log;

    std::string notice;
    auto store = vk::SqliteStore::open(db, notice);
    ASSERT_TRUE(store) << notice;
    EXPECT_EQ(store->get("image2"), 1);
    EXPECT_EQ(store->get("image3"), 0);
    EXPECT_EQ(store->get("coinSaved"), 60);
    auto events = testing_support::readTrace(trace);
    EXPECT_EQ(eventsOf(events, "sound", "gallery").size(), 1u);
    auto clicks = eventsOf(events, "sound", "right");
    EXPECT_EQ(clicks.size(), 3u);
}

}  // namespace
}  // namespace varkun::testing
