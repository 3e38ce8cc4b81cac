// The character select, its unlock gates, the way back, the statistics screen and its reset.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/run/global_info_controller.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/known_keys_store.hpp"
#include "tests/support/session_run.hpp"

namespace varkun::testing {
namespace {

// The snapshot carries one pressed control and nothing else. Handed to a single frame it acts as
// one press, so a test that wants two presses must pass it twice.
vk::InputSnapshot press(const std::string& control) {
    vk::InputSnapshot in;
    in.presses = {control};
    return in;
}

// An object already marked as destroyed counts as gone, even if the lookup still returns it.
bool exists(const RunWorld& w, const std::string& name) {
    const vk::Object* o = w.game->find(name);
    return o && !o->destroyed();
}

// False for a missing object as well as an inactive one, so a false result alone doesn't show that
// the object is there.
bool isActive(const RunWorld& w, const std::string& name) {
    const vk::Object* o = w.game->find(name);
    return o && o->active();
}

// A missing object or one without text gives a marker with its name, so the comparison fails with
// a readable message instead of a null access.
std::string lineOf(const RunWorld& w, const std::string& name) {
    const vk::Object* o = w.game->find(name);
    if (!o || !o->text) return "<no text \"" + name + "\">";
    return o->text->text();
}

// ---------------------------------------------------------------------------------------------
// Selecting a skin

struct SelectCase {
    std::string control;
    int skin;
    // Must differ from `skin`: the test expects the first press to be a change, with its sound and
    // its write.
    int storedBefore;
};

// GoogleTest calls this to show the parameter in its messages, in place of a dump of the struct's
// bytes.
void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.control << " from skin " << c.storedBefore;
}

class SelectSkin : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectSkin, ANewSkinSoundsAndIsStoredTheSameOneAgainDoesNothing) {
    const SelectCase& c = GetParam();
    // Declared before the world, which is given a pointer to it, so that it is destroyed after the
    // world.
    testing_support::KnownKeysStore store;
    store.set("record", 50000);  // every skin open
    store.set("skinSaved", c.storedBefore);
    RunWorld w("personaje", 7, fixtureRoot(), &store);
    w.frame();  // the holder reads the stored skin
    // Drops what opening the scene recorded; the counts below must come from the press alone.
    w.takeTrace();

    w.frame(press(c.control));
    auto trace = w.takeTrace();
    auto sounds = eventsOf(trace, "sound", "values");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "menuSelect");
    EXPECT_EQ(sounds[0]["mode"], "play");
    auto writes = eventsOf(trace, "store");
    // Exactly one write: choosing a skin must not touch the record or another key.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["key"], "skinSaved");
    EXPECT_EQ(writes[0]["value"], c.skin);

    // The holder now holds it: the same control again is silent and writes nothing.
    ASSERT_EQ(w.game->find("GlobalInfo")->behaviour<GlobalInfoController>()->skinSelected, c.skin);
    w.frame(press(c.control));
    trace = w.takeTrace();
    EXPECT_TRUE(eventsOf(trace, "sound").empty());
    EXPECT_TRUE(eventsOf(trace, "store").empty());
    EXPECT_EQ(store.get("skinSaved"), c.skin);
}

// Varkun is skin 0, which is also what an empty store amounts to, so his case starts from 3 to
// make the press a real change. Jurrik starts from 2 to cover a change between two skins that are
// not the default.
INSTANTIATE_TEST_SUITE_P(MenusSelect, SelectSkin,
                         ::testing::Values(SelectCase{"selectVarkun", 0, 3}, SelectCase{"selectOzzrek", 1, 0},
                                           SelectCase{"selectTulvane", 2, 0},
                                           SelectCase{"selectBrisel", 3, 0},
                                           SelectCase{"selectJurrik", 4, 2}),
                         [](const auto& i) { return i.param.control; });

// Nothing is stored here, and the screen treats that as skin 0. Choosing Varkun is therefore no
// change, and it must not create the key either.
TEST(MenusSelect, PressingTheSkinAlreadyWornOnAFreshInstallDoesNothing) {
    testing_support::KnownKeysStore store;
    RunWorld w("personaje", 7, fixtureRoot(), &store);
    w.frame();
    w.takeTrace();
    w.frame(press("selectVarkun"));
    auto trace = w.takeTrace();
    EXPECT_TRUE(eventsOf(trace, "sound").empty());
    EXPECT_TRUE(eventsOf(trace, "store").empty());
}

// ---------------------------------------------------------------------------------------------
// Gates

struct GateCase {
    std::string name;
    int record;
    // A gate object survives on one side of its figure: the "lock" ones when the record is above
    // it, the "unlock" ones when it is below. At equality neither stays.
    bool lockAt1000, unlockAt1000, lockAt0, unlockAt0;  // which objects survive the scene's start
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name << " (record " << c.record << ")";
}

class Gates : public ::testing::TestWithParam<GateCase> {};

TEST_P(Gates, DecideOnceWhenTheSceneOpens) {
    const GateCase& c = GetParam();
    testing_support::KnownKeysStore store;
    // A record of 0 is left out of the store instead of written, so that case covers the missing
    // key.
    if (c.record) store.set("record", c.record);
    RunWorld w("gates", 7, fixtureRoot(), &store);
    w.frame();
    EXPECT_EQ(exists(w, "lockAt1000"), c.lockAt1000);
    EXPECT_EQ(exists(w, "unlockAt1000"), c.unlockAt1000);
    EXPECT_EQ(exists(w, "lockAt0"), c.lockAt0);
    EXPECT_EQ(exists(w, "unlockAt0"), c.unlockAt0);

    // A record changing while the scene is open changes nothing until it opens again.
    store.set("record", c.record > 1000 ? 0 : 5000);
    // The new record lies across the 1000 mark or off it: 1001 falls to 0, while 0, 999 and 1000
    // jump to 5000. A gate that looked again during these frames would give a different answer.
    w.frames(3);
    EXPECT_EQ(exists(w, "lockAt1000"), c.lockAt1000);
    EXPECT_EQ(exists(w, "unlockAt1000"), c.unlockAt1000);
}

// Both comparisons are strict. At 1000 the two gates set at 1000 are gone, and with an empty
// store, read as 0, the two set at 0 are gone for the same reason. One point to either side, 999
// or 1001, leaves one of the first pair.
INSTANTIATE_TEST_SUITE_P(MenusSelect, Gates,
                         ::testing::Values(GateCase{"EmptyStore", 0, false, true, false, false},
                                           GateCase{"Below", 999, false, true, true, false},
                                           GateCase{"Equal", 1000, false, false, true, false},
                                           GateCase{"Above", 1001, true, false, true, false}),
                         [](const auto& i) { return i.param.name; });

// The character select's own thresholds: a skin opens when the record reaches its figure.
class SelectScreenGates : public ::testing::TestWithParam<int> {};

TEST_P(SelectScreenGates, ControlsOnceTheRecordReachesTheThresholdLocksBelowIt) {
    const int record = GetParam();
    // These figures repeat the scene's own settings, so a change to a threshold there has to be
    // made here too.
    const std::map<std::string, int> thresholds = {
        {"Ozzrek", 1000}, {"Tulvane", 3000}, {"Brisel", 6000}, {"Jurrik", 15000}};
    testing_support::KnownKeysStore store;
    store.set("record", record);
    RunWorld w("personaje", 7, fixtureRoot(), &store);
    w.frame();
    // Varkun has no threshold, so his control must be there even at record 0.
    EXPECT_TRUE(exists(w, "selectVarkun"));
    for (const auto& [skin, needed] : thresholds) {
        // The threshold itself counts as reached: at 1000 Ozzrek is open, at 999 he is shut. An
        // open skin has its control and no lock or veil; a shut one has the lock and veil and no
        // control, so the two sets never show together.
        const bool open = record >= needed;
        EXPECT_EQ(exists(w, "select" + skin), open) << skin << " at record " << record;
        EXPECT_EQ(exists(w, "lock" + skin), !open) << skin << " at record " << record;
        EXPECT_EQ(exists(w, "veil" + skin), !open) << skin << " at record " << record;
    }
}

// Each threshold is tried at its figure and one below, such as 2999 and 3000. The 3500 lies
// between Tulvane's and Brisel's, and 50000 is well past the last.
INSTANTIATE_TEST_SUITE_P(MenusSelect, SelectScreenGates,
                         ::testing::Values(0, 999, 1000, 2999, 3000, 3500, 5999, 6000, 14999, 15000, 50000),
                         [](const auto& i) { return "Record" + numberName(i.param); });

// ---------------------------------------------------------------------------------------------
// The way back

class GoBack : public ::testing::TestWithParam<std::string> {};

TEST_P(GoBack, TheBackControlSoundsAndOpensTheRun) {
    RunWorld w(GetParam());
    w.frame();
    w.takeTrace();
    // The sound and the scene change are both checked after this one frame, so the press must have
    // taken effect by its end.
    w.frame(press("back"));
    auto trace = w.takeTrace();
    auto sounds = eventsOf(trace, "sound", "values");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "menuBack");
    EXPECT_EQ(w.game->sceneName(), "juego");
    // The character belongs to the run scene, so finding him shows that its objects were built and
    // not merely that the name changed.
    EXPECT_NE(w.game->find("varkun"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(MenusSelect, GoBack, ::testing::Values("personaje", "estadisticas", "kreditos"),
                         [](const auto& i) { return i.param; });

// ---------------------------------------------------------------------------------------------
// Statistics

struct StatsCase {
    std::string name;
    std::map<std::string, int> stored;
    // Needs four entries, for line1 to line4 in that order, because the test indexes 0 to 3
    // without checking the size.
    std::vector<std::string> lines;
};

void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << c.name;
}

class Statistics : public ::testing::TestWithParam<StatsCase> {};

TEST_P(Statistics, FourLinesWrittenOnceWhenTheScreenOpens) {
    const StatsCase& c = GetParam();
    testing_support::KnownKeysStore store;
    // Only the keys a case lists are written; the others stay missing and must read as 0 on the
    // screen.
    for (const auto& [k, v] : c.stored) store.set(k, v);
    RunWorld w("estadisticas", 7, fixtureRoot(), &store);
    w.frame();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lineOf(w, "line" + std::to_string(i + 1)), c.lines[i]);

    // Not refreshed while open.
    store.set("record", 777);
    // No case uses 777, so a line rewritten during these frames would differ from the expected
    // one.
    w.frames(3);
    EXPECT_EQ(lineOf(w, "line1"), c.lines[0]);
}

// The 9 is a fixed total and the count is not clamped to it, hence 10/9. The largest record is the
// top of a signed 32-bit integer, which must print without wrapping to a negative number.
INSTANTIATE_TEST_SUITE_P(
    MenusSelect, Statistics,
    ::testing::Values(
        StatsCase{"EmptyStore",
                  {},
                  {"Record  actual: 0", "Mates  degustados: 0", "Muertes  totales: 0",
                   "Secretos  encontrados: 0/9"}},
        StatsCase{
            "AfterPlaying",
            {{"record", 12345}, {"matesDegustados", 67}, {"muertesTotales", 8}, {"secretosEncontrados", 3}},
            {"Record  actual: 12345", "Mates  degustados: 67", "Muertes  totales: 8",
             "Secretos  encontrados: 3/9"}},
        StatsCase{
            "AfterTheTestersCode",
            {{"record", 50000}, {"matesDegustados", 99}, {"muertesTotales", 99}, {"secretosEncontrados", 10}},
            {"Record  actual: 50000", "Mates  degustados: 99", "Muertes  totales: 99",
             "Secretos  encontrados: 10/9"}},
        StatsCase{"LargestTotals",
                  {{"record", 2147483647}, {"matesDegustados", 1000000}},
                  {"Record  actual: 2147483647", "Mates  degustados: 1000000", "Muertes  totales: 0",
                   "Secretos  encontrados: 0/9"}}),
    [](const auto& i) { return i.param.name; });

TEST(MenusSelect, ResetAsksOnceThenClearsAndKeepsTheSkin) {
    testing_support::KnownKeysStore store;
    // Each value is non-zero, so reading 0 after the reset can only come from the clearing.
    const std::map<std::string, int> cleared = {
        {"record", 4200},           {"coinSaved", 40}, {"muertesTotales", 3}, {"matesDegustados", 9},
        {"secretosEncontrados", 2}, {"combMain", 1},   {"interfaceRota", 1},  {"image13", 1}};
    for (const auto& [k, v] : cleared) store.set(k, v);
    // These two are not progress to be cleared and must come through the reset unchanged.
    store.set("skinSaved", 3);
    store.set("iden2", 5);
    RunWorld w("estadisticas", 7, fixtureRoot(), &store);
    w.frame();
    EXPECT_EQ(lineOf(w, "line1"), "Record  actual: 4200");
    EXPECT_TRUE(isActive(w, "reset"));
    EXPECT_FALSE(isActive(w, "resetConfirm"));
    w.takeTrace();

    // The hidden confirmation can't be pressed before the question.
    w.frame(press("resetConfirm"));
    // A few more frames, so that a clearing that came late would also be caught.
    w.frames(3);
    EXPECT_TRUE(eventsOf(w.takeTrace(), "store").empty());

    // The first press only asks.
    w.frame(press("reset"));
    // Half a second at 60 frames a second: the question waits for its answer and time alone clears
    // nothing.
    w.frames(30);
    EXPECT_TRUE(eventsOf(w.takeTrace(), "store").empty());
    EXPECT_FALSE(isActive(w, "reset"));
    EXPECT_TRUE(isActive(w, "resetConfirm"));
    EXPECT_EQ(lineOf(w, "resetConfirm"), "¿Seguro? Tocá de nuevo para borrar");

    // The second one clears.
    w.frame(press("resetConfirm"));
    w.frames(2);
    for (const auto& [k, v] : cleared) EXPECT_EQ(store.get(k), 0) << k;
    EXPECT_EQ(store.get("skinSaved"), 3);
    EXPECT_EQ(store.get("iden2"), 5);

    // The screen opens again on the zeros, ready to ask again, and clears nothing more by itself.
    w.frames(60);
    // The lines are written just once, when the screen opens, so the zeros below show that the
    // scene was loaded anew and not that the old lines were refreshed.
    EXPECT_EQ(w.game->sceneName(), "estadisticas");
    EXPECT_EQ(lineOf(w, "line1"), "Record  actual: 0");
    EXPECT_EQ(lineOf(w, "line4"), "Secretos  encontrados: 0/9");
    EXPECT_TRUE(isActive(w, "reset"));
    EXPECT_FALSE(isActive(w, "resetConfirm"));
    // A value written after the reset must last. Should a clearing still be pending, or be
    // repeated by the new screen, it would wipe this 10 within the 30 frames.
    store.set("record", 10);
    w.frames(30);
    EXPECT_EQ(store.get("record"), 10);
}

// ---------------------------------------------------------------------------------------------
// A whole path, as the executable runs it: choose a skin, go back, and run with it.

TEST(MenusSelect, ScriptedPathChoosesTulvaneAndTheNextRunWearsIt) {
    // Each script line is a frame number and an action. The checks below stop at 4, 11 and 20, to
    // look before the choice, between the two presses and after the return; moving a press means
    // moving the stops as well.
    auto options = testing_support::SessionRun::options("personaje",
                                                        "# Tulvane opens at 3000; Brisel stays shut\n"
                                                        "5 press selectTulvane\n"
                                                        "12 press back\n");
    options.save = (testing_support::tempDir("select-path") / "progress.db").string();
    {
        // The inner scope closes this store before the session opens the same file, and the commit
        // puts the record on disk for it to read. At 3500 Tulvane is open and Brisel, who needs
        // 6000, is not.
        std::string notice;
        auto seed = vk::SqliteStore::open(options.save, notice);
        ASSERT_NE(seed, nullptr) << notice;
        seed->set("record", 3500);
        ASSERT_TRUE(seed->commit());
    }
    {
        // This scope ends the session before the file is opened again below, so the last checks
        // read what it saved.
        testing_support::SessionRun run(options);
        ASSERT_TRUE(run.started());
        run.until(4);
        EXPECT_NE(run.find("selectTulvane"), nullptr);
        EXPECT_EQ(run.find("selectBrisel"), nullptr);
        EXPECT_NE(run.find("lockBrisel"), nullptr);

        EXPECT_FLOAT_EQ(run.object("selected").position().x, -16.0f);  // round Varkun's card

        run.until(11);
        // Choosing a skin moves the frame to its card but doesn't leave the screen; that takes the
        // back control.
        EXPECT_EQ(run.game().sceneName(), "personaje");
        EXPECT_FLOAT_EQ(run.object("selected").position().x, 0.0f);  // round Tulvane's
        auto events = run.until(20);
        EXPECT_EQ(run.game().sceneName(), "juego");
        // One holder across the load, already holding the new skin: the runner starts as Tulvane.
        EXPECT_EQ(run.behaviour<GlobalInfoController>("GlobalInfo").skinSelected, 2);
        EXPECT_EQ(run.behaviour<VarkunController>("varkun").skin, 2);
        auto anims = testing_support::eventsMatching(events, {{"ev", "anim"}, {"obj", "varkun"}});
        ASSERT_FALSE(anims.empty());
        // The first animation event is the one that matters: a runner that began in another look
        // and changed afterwards would fail here, though its skin number were right by then.
        EXPECT_EQ(anims.front()["state"], "TulvaneIdle");
    }
    std::string notice;
    auto saved = vk::SqliteStore::open(options.save, notice);
    ASSERT_NE(saved, nullptr) << notice;
    // Read through a new store on the same file, so the choice outlived the session, and the
    // seeded record came through untouched.
    EXPECT_EQ(saved->get("skinSaved"), 2);
    EXPECT_EQ(saved->get("record"), 3500);
}

}  // namespace
}  // namespace varkun::testing
