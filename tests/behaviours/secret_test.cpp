// The code screen on its real scene: symbol buttons, the code checker, medals and the counter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/menus/active_secret.hpp"
#include "game/menus/secret_button_controller.hpp"
#include "game/menus/secret_codes.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/known_keys_store.hpp"

namespace varkun::testing {
namespace {

using Store = testing_support::KnownKeysStore;

// Input for a single frame. A frame driven without it has no presses, so one call stands for one
// press.
vk::InputSnapshot press(const std::string& control) {
    vk::InputSnapshot in;
    in.presses.push_back(control);
    return in;
}

// The same name finds the object in the scene and presses it as a control.
std::string symbol(int n) {
    return "symbol" + std::to_string(n);
}

secretButtonController& button(RunWorld& w, int n) {
    vk::Object* o = w.game->find(symbol(n));
    if (!o) throw std::runtime_error("no " + symbol(n));
    return *o->behaviour<secretButtonController>();
}

std::string picture(RunWorld& w, const std::string& name) {
    return w.game->find(name)->sprite->picture();
}

std::string message(RunWorld& w) {
    return w.game->find("message")->text->text();
}

std::string counter(RunWorld& w) {
    return w.game->find("secretos")->text->text();
}

// Keys count from 1 and the code's array from 0, hence n - 1. Called before the world is built, it
// makes the code stand from the first frame without a press.
void storeCode(vk::Store& s, const secrets::Code& code) {
    for (int n = 1; n <= 6; ++n) s.set(progress::idenKey(n), code[static_cast<std::size_t>(n - 1)]);
}

// Turns every button from what it shows to the code's symbol, one press a frame.
void enter(RunWorld& w, const secrets::Code& code) {
    // A button steps one symbol a press and wraps from 10 to 1, so ten presses at most reach the
    // wanted one. The loop has no other end: a symbol outside 1 to 10 would keep it running.
    // Buttons that already match cost no frame, and the last frame run is the one that completes
    // the code.
    for (int n = 1; n <= 6; ++n) {
        const std::int32_t want = code[static_cast<std::size_t>(n - 1)];
        while (button(w, n).icon != want) w.frame(press(symbol(n)));
    }
}

const secrets::SecretCode& codeOf(std::string_view key) {
    for (const auto& c : secrets::codes())
        if (c.key == key) return c;
    // A misspelt key ends the test here instead of handing back some other code.
    throw std::runtime_error("no code");
}

TEST(secretButtonController, NeverPressedKeepsTheSlabUntilItsFirstPressShowsSymbolOne) {
    Store store;
    RunWorld w("Secreto", 7, fixtureRoot(), &store);
    w.frame();
    // With nothing stored the icon is 0, which stands for the slab and not for a symbol. The first
    // press takes it from 0 to 1 and stores it at once.
    EXPECT_EQ(button(w, 3).icon, 0);
    EXPECT_EQ(picture(w, "symbol3"), "secretSlab");
    w.frame(press("symbol3"));
    EXPECT_EQ(button(w, 3).icon, 1);
    EXPECT_EQ(store.get("iden3"), 1);
    EXPECT_EQ(picture(w, "symbol3"), "secretSymbol1");
    // The others were not touched.
    EXPECT_EQ(store.get("iden2"), 0);
    EXPECT_EQ(picture(w, "symbol2"), "secretSlab");
}

struct StepCase {
    const char* name;
    std::int32_t stored;
    std::int32_t afterPress;
};

class SymbolStep : public ::testing::TestWithParam<StepCase> {};

// The symbol is stored before the world is built, so the first frame must already show it. After a
// press the icon, the store and the picture have to agree. From 10 the next is 1, not 0, so the
// slab does not come back.
TEST_P(SymbolStep, ShowsTheStoredSymbolAndTurnsToTheNext) {
    const StepCase& c = GetParam();
    Store store;
    store.set("iden5", c.stored);
    RunWorld w("Secreto", 7, fixtureRoot(), &store);
    w.frame();
    EXPECT_EQ(picture(w, "symbol5"), "secretSymbol" + std::to_string(c.stored));
    w.frame(press("symbol5"));
    EXPECT_EQ(button(w, 5).icon, c.afterPress);
    EXPECT_EQ(store.get("iden5"), c.afterPress);
    EXPECT_EQ(picture(w, "symbol5"), "secretSymbol" + std::to_string(c.afterPress));
}

INSTANTIATE_TEST_SUITE_P(secretButtonController, SymbolStep,
                         ::testing::Values(StepCase{"first", 1, 2}, StepCase{"middle", 4, 5},
                                           StepCase{"nineToTen", 9, 10}, StepCase{"tenWrapsToOne", 10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(secretCodes, EightDifferentCodesOfSixSymbolsFromOneToTen) {
    const auto all = secrets::codes();
    ASSERT_EQ(all.size(), 8u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The range is what a button can show. A symbol outside it could not be entered on the
        // screen, and enter() would not finish.
        for (std::int32_t s : all[i].symbols) {
            EXPECT_GE(s, 1);
            EXPECT_LE(s, 10);
        }
        // Starting at i + 1 compares each pair once, 28 pairs for eight codes. Two equal codes
        // would both match the same six buttons.
        for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i].symbols, all[j].symbols) << i << j;
    }
    EXPECT_TRUE(all.back().key.empty()) << "the tester's code comes last and has no flag";
}

TEST(activeSecret, ACodeFoundTwiceCountsOnce) {
    Store store;
    RunWorld w("Secreto", 7, fixtureRoot(), &store);
    w.frame();
    EXPECT_EQ(counter(w), "Secretos: 1/9") << "opening the screen is the first secret";
    EXPECT_EQ(message(w), "");

    const auto& code = codeOf("combrisa");
    enter(w, code.symbols);
    // The frame that finds it shows the message; the counter catches up a frame later.
    EXPECT_EQ(message(w), code.message);
    EXPECT_EQ(store.get("combrisa"), 1);
    // One for opening the screen and one for this code.
    EXPECT_EQ(store.get("secretosEncontrados"), 2);
    EXPECT_EQ(counter(w), "Secretos: 1/9");
    w.frame();
    EXPECT_EQ(counter(w), "Secretos: 2/9");

    // One press breaks the code and empties the text; turning back finds it again, not anew.
    w.frame(press("symbol6"));
    EXPECT_EQ(message(w), "");
    // The press above moved button 6 one step past its symbol, so enter() needs nine more presses
    // on it, through the wrap, and none on the other five.
    enter(w, code.symbols);
    EXPECT_EQ(message(w), code.message);
    // The code stays in place for these frames, so counting it again on each one would show.
    w.frames(5);
    EXPECT_EQ(store.get("secretosEncontrados"), 2);
    EXPECT_EQ(counter(w), "Secretos: 2/9");
}

// A store and a world of its own for each code, so that no flag or count carries over to the next.
TEST(activeSecret, EveryMessageCodeShowsItsMessageAndRaisesItsFlag) {
    for (const auto& code : secrets::codes()) {
        // The tester's code has no flag to look up; its own test covers it.
        if (code.key.empty()) continue;
        SCOPED_TRACE(std::string(code.key));
        Store store;
        storeCode(store, code.symbols);
        RunWorld w("Secreto", 7, fixtureRoot(), &store);
        w.frame();
        EXPECT_EQ(message(w), code.message);
        EXPECT_EQ(store.get(code.key), 1);
        // The opening secret and the code both count within this single frame: 0 to 1, then 2.
        EXPECT_EQ(store.get("secretosEncontrados"), 2);
    }
}

// The other tests compare the screen with the table's own text, so they would not notice a change
// in the table. Here the text is written out.
TEST(activeSecret, MessagesAreQuotedAsTheyStand) {
    EXPECT_EQ(
        codeOf("combMain").message,
        "Descubriste el codigo secreto mas importante! Mandale un mensaje directo al instagram "
        "''Trelbix'' con el codigo: PasameElTeco, y vas a estar participando en el sorteo de un mate de "
        "varkun que voy a hacer... algun dia...");
    EXPECT_EQ(
        codeOf("combinacion").message,
        "Cuando jugaba al grevanto solo me sabia este codigo, pero algo me dice que lo pusiste solo para "
        "probar suerte... Toca seguir buscando pa");
}

// The order of this list matters, since the writes are compared with it one by one.
TEST(activeSecret, TheTestersCodeMakesItsThirteenWritesOnEveryFrame) {
    const std::vector<std::pair<std::string, std::int32_t>> writes = {{"record", 50000},
                                                                      {"coinSaved", 99999},
                                                                      {"muertesTotales", 99},
                                                                      {"matesDegustados", 99},
                                                                      {"combmono", 1},
                                                                      {"combEscalera", 1},
                                                                      {"secretosEncontrados", 10},
                                                                      {"combMain", 1},
                                                                      {"combinacion", 1},
                                                                      {"combEscaleradadavuelta", 1},
                                                                      {"combrisa", 1},
                                                                      {"combotro", 1},
                                                                      {"interfaceRota", 1}};
    Store store;
    RunWorld w("Secreto", 7, fixtureRoot(), &store);
    w.frame();
    // Drops the first frame's events, among them the write that counts the opening secret, which
    // would otherwise come ahead of the thirteen.
    w.takeTrace();
    const auto& tester = secrets::codes().back();
    enter(w, tester.symbols);
    EXPECT_EQ(message(w), tester.message);

    std::vector<nlohmann::json> stored;
    // Each press also stores its button's symbol, so those keys are left out. Searching backwards
    // from position 0 can match only at the start: "iden3" gives 0 and is dropped, "interfaceRota"
    // gives no match and stays.
    for (const auto& e : eventsOf(w.takeTrace(), "store"))
        if (std::string(e["key"]).rfind("iden", 0) != 0) stored.push_back(e);
    // Exactly one round of writes, because enter() stops on the frame that completes the code.
    ASSERT_EQ(stored.size(), writes.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(stored[i]["key"], writes[i].first) << i;
        EXPECT_EQ(stored[i]["value"], writes[i].second) << i;
    }
    // The medals, like the counter, still show the state from before this frame's writes.
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(w.game->find("medalla" + std::to_string(n))->sprite->visible());

    // All four medals from the next frame on; a value changed meanwhile is written again.
    store.set("coinSaved", 5);
    w.frame();
    EXPECT_EQ(store.get("coinSaved"), 99999);
    // The stored count of 10 is shown as it is, not held to the 9 beside it.
    EXPECT_EQ(counter(w), "Secretos: 10/9");
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(w.game->find("medalla" + std::to_string(n))->sprite->visible()) << n;
}

// What is stored before the screen opens, and the numbers of the medals that must then be visible.
// Those not listed must be hidden.
struct MedalCase {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> stored;
    std::vector<int> shown;
};

class Medals : public ::testing::TestWithParam<MedalCase> {};

TEST_P(Medals, ShowWhatHasBeenEarned) {
    const MedalCase& c = GetParam();
    Store store;
    for (const auto& [k, v] : c.stored) store.set(k, v);
    RunWorld w("Secreto", 7, fixtureRoot(), &store);
    // Medals can lag a stored value by a frame, so a second one lets them settle.
    w.frames(2);
    for (int n = 1; n <= 4; ++n) {
        const bool want = std::find(c.shown.begin(), c.shown.end(), n) != c.shown.end();
        EXPECT_EQ(w.game->find("medalla" + std::to_string(n))->sprite->visible(), want) << "medalla" << n;
    }
}

// The cases sit on both sides of each threshold. Medal 3 comes with its flag or with six secrets,
// five being too few. Medal 4 needs nine secrets and a record of 15000 together: 14999 fails, and
// so do eight secrets with 50000. A flag counts only when it is exactly 1.
INSTANTIATE_TEST_SUITE_P(
    activeSecret, Medals,
    ::testing::Values(
        MedalCase{"nothingFound", {}, {}}, MedalCase{"mainCode", {{"combMain", 1}}, {1}},
        MedalCase{"monoCode", {{"combmono", 1}}, {2}}, MedalCase{"stairsCode", {{"combEscalera", 1}}, {3}},
        MedalCase{"fiveSecretsAreNotEnough", {{"secretosEncontrados", 5}}, {}},
        MedalCase{"sixSecretsWithoutTheStairs", {{"secretosEncontrados", 6}}, {3}},
        MedalCase{"nineSecretsAndALongRecord", {{"secretosEncontrados", 9}, {"record", 15000}}, {3, 4}},
        MedalCase{"recordOneShort", {{"secretosEncontrados", 9}, {"record", 14999}}, {3}},
        MedalCase{"eightSecretsAreNotEnough", {{"secretosEncontrados", 8}, {"record", 50000}}, {3}},
        MedalCase{"aFlagOfTwoIsNotSet", {{"combMain", 2}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    const char* name;
    std::int32_t before;
    std::int32_t after;
};

class FirstSecret : public ::testing::TestWithParam<CountCase> {};

// Three frames, so a count raised on every frame would be caught. A count below one is set to 1,
// not added to: -4 becomes 1, not -3. From 1 up it is left alone.
TEST_P(FirstSecret, RaisesOnlyAnEmptyCountToOne) {
    const CountCase& c = GetParam();
    Store store;
    store.set("secretosEncontrados", c.before);
    RunWorld w("Secreto", 7, fixtureRoot(), &store);
    w.frames(3);
    EXPECT_EQ(store.get("secretosEncontrados"), c.after);
    EXPECT_EQ(counter(w), "Secretos: " + std::to_string(c.after) + "/9");
}

INSTANTIATE_TEST_SUITE_P(SecretController, FirstSecret,
                         ::testing::Values(CountCase{"empty", 0, 1}, CountCase{"negative", -4, 1},
                                           CountCase{"alreadyOne", 1, 1}, CountCase{"three", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Secreto, BackGoesToTheRun) {
    Store store;
    RunWorld w("Secreto", 7, fixtureRoot(), &store);
    w.frame();
    w.frame(press("back"));
    // The scene is checked after one more frame, so the test does not say in which of the two the
    // change happens.
    w.frame();
    EXPECT_EQ(w.game->sceneName(), "juego");
}

}  // namespace
}  // namespace varkun::testing
