// Death, finishing move, grab and the commit of a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/base/random.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"
#include "engine/ui/text.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using vk::Key;

// Starts a world whose character is already running, with seed 7 and, when given, a store the test
// fills beforehand and still owns after the world is gone. The three frames let the scene settle
// before localStart is forced, and the trace is emptied last, so the events a test counts come
// from its own actions.
struct Started : RunWorld {
    explicit Started(const std::string& scene = "flat", vk::Store* s = nullptr)
        : RunWorld(scene, 7, fixtureRoot(), s) {
        frames(3);
        varkun().localStart = true;
        takeTrace();
    }
    vk::Body& body() { return *varkunObject().body; }
};

// The three draws a death makes: cameo, finishing move, hit sound.
struct Draws {
    // Numbers as drawn, not yet judged: the cameo comes on a 6, the finishing move on a 1, and hit
    // is the number at the end of the hit clip's name.
    int cameo, finish, hit;
};
// Predicts a death by repeating its draws on a separate generator. Each draw moves the generator
// on, so the order and the ranges must match the controller's: one draw added, dropped or swapped
// there shifts the values after it, and this function has to follow. The upper bound is left out,
// so hit runs from 1 to 9.
Draws drawsFor(std::uint64_t seed) {
    vk::Random r(seed);
    Draws d{};
    d.cameo = r.range(1, 7);
    d.finish = r.range(1, 7);
    d.hit = r.range(1, 10);
    return d;
}
// The first seed whose draws bring (or not) the cameo and the finishing move.
std::uint64_t seedWith(bool cameo, bool finish) {
    // Each wanted value is one of six, so even the rarest pair, cameo and finishing move together,
    // turns up about once in 36 seeds and the search ends long before its limit.
    for (std::uint64_t s = 1; s < 100000; ++s) {
        Draws d = drawsFor(s);
        // Comparing each test with the wanted flag lets the same search find a seed that lacks an
        // effect as well as one that has it.
        if ((d.cameo == 6) == cameo && (d.finish == 1) == finish) return s;
    }
    // ADD_FAILURE marks the test failed but doesn't stop it, so the caller goes on with seed 0.
    ADD_FAILURE() << "no seed found";
    return 0;
}

struct DeathCase {
    const char* name;
    bool cameo, finish;
};

class VarkunDeath : public ::testing::TestWithParam<DeathCase> {};

// Runs the four combinations of cameo and finishing move, each through a seed picked to produce
// it, and checks the state, the objects and the trace right after the alarm, before another frame
// runs.
TEST_P(VarkunDeath, DrawsCameoAndFinishingMoveIndependently) {
    const DeathCase& c = GetParam();
    Started w;
    auto& v = w.varkun();
    const std::uint64_t seed = seedWith(c.cameo, c.finish);
    const Draws d = drawsFor(seed);
    // A falling, drifting body shows what the alarm does to speed: the 1.5 sideways is kept while
    // the -2 downwards is replaced by 17 upwards.
    w.body().setVelocity({1.5f, -2.0f});
    // Reseeding comes straight before the alarm, so the death's three draws are the first ones
    // taken from this seed. Anything drawn in between would spoil the prediction in d.
    w.game->random().reseed(seed);
    w.send("DieAlarm");

    EXPECT_TRUE(v.isDie);
    EXPECT_EQ(v.randomxd, d.hit);
    EXPECT_FLOAT_EQ(w.body().velocity().x, 1.5f);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 17.0f);
    EXPECT_EQ(w.countTemplate("pookaroo"), c.cameo ? 1 : 0);
    EXPECT_EQ(w.countTemplate("bodyPart"), c.finish ? 40 : 0);
    // Six drops come with the hit's own blood splash and forty more with the finishing move, hence
    // 46 or 6.
    EXPECT_EQ(w.countTemplate("gota"), c.finish ? 46 : 6);
    EXPECT_EQ(w.countTemplate("blood"), 1);
    EXPECT_EQ(w.varkunObject().sprite->visible(), !c.finish);

    auto trace = w.takeTrace();
    auto spawns = eventsOf(trace, "spawn");
    if (c.cameo) {
        ASSERT_FALSE(spawns.empty());
        // The cameo is drawn and spawned before anything else, at a fixed place that doesn't
        // depend on the character.
        EXPECT_EQ(spawns.front()["template"], "pookaroo");
        EXPECT_FLOAT_EQ(spawns.front()["x"].get<float>(), 22.2f);
        EXPECT_FLOAT_EQ(spawns.front()["y"].get<float>(), -11.4f);
    }
    if (c.finish) {
        // Drops and body parts alternate, 2 above the character.
        const std::size_t first = c.cameo ? 1 : 0;
        // Forty pairs make 80 spawns. When the cameo took index 0 the pairs begin at 1, so with
        // both effects the drops sit at 1, 3, 5 and the body parts at 2, 4, 6. The hit's six drops
        // are not among these.
        for (std::size_t i = 0; i < 80; ++i) {
            ASSERT_EQ(spawns[first + i]["template"], i % 2 == 0 ? "gota" : "bodyPart");
            ASSERT_NEAR(spawns[first + i]["y"].get<float>(), w.varkunObject().position().y + 2.0f, 1e-4);
        }
    }
    auto sounds = eventsOf(trace, "sound", "varkun");
    // The finishing move's clip comes ahead of the hit clip, so the hit is the last sound in both
    // cases.
    ASSERT_EQ(sounds.size(), c.finish ? 2u : 1u);
    if (c.finish) {
        EXPECT_EQ(sounds[0]["clip"], "endraze");
    }
    EXPECT_EQ(sounds.back()["clip"], "hit" + std::to_string(d.hit));
    for (const auto& s : sounds) EXPECT_EQ(s["mode"], "oneshot");

    // A second alarm in the same frame changes nothing and draws nothing.
    const int objects = static_cast<int>(w.game->objects().size());
    w.body().setVelocity({0.0f, -1.0f});
    // Peeks at the next number on a copy, leaving the game's generator where it is. If the second
    // alarm drew anything, the real draw compared below would no longer give this number.
    const std::uint32_t nextDraw = vk::Random(w.game->random()).next();
    w.send("DieAlarm");
    EXPECT_EQ(static_cast<int>(w.game->objects().size()), objects);
    EXPECT_FLOAT_EQ(w.body().velocity().y, -1.0f);
    EXPECT_EQ(w.game->random().next(), nextDraw);
}

INSTANTIATE_TEST_SUITE_P(Draws, VarkunDeath,
                         ::testing::Values(DeathCase{"Neither", false, false},
                                           DeathCase{"CameoOnly", true, false},
                                           DeathCase{"FinishOnly", false, true},
                                           DeathCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The banner is already in the scene when the alarm returns and is merely invisible. At 60 frames
// a second three seconds are 180 frames: hidden after 179, shown on the next.
TEST(VarkunDeath, FinishingMoveBannerComesExactlyThreeSecondsLater) {
    Started w;
    w.game->random().reseed(seedWith(false, true));
    w.send("DieAlarm");
    vk::Object* banner = w.game->find("endrazeBanner");
    ASSERT_NE(banner, nullptr);
    // Drops the death's own two sounds, so the single sound expected later is the banner's.
    w.takeTrace();
    w.frames(179);
    EXPECT_FALSE(banner->sprite->visible());
    w.frame();
    EXPECT_TRUE(banner->sprite->visible());
    auto sounds = eventsOf(w.takeTrace(), "sound", "varkun");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "irvethendraze");
    EXPECT_EQ(sounds[0]["mode"], "oneshot");
    EXPECT_FALSE(w.varkunObject().sprite->visible());
}

// The alarm itself sets 17 upwards; the next frame replaces that with the launch of -4 and 13 and
// raises dieImpulse, which marks it as done.
TEST(VarkunDeath, DyingLaunchesOnceThenFallsFreely) {
    Started w;
    w.send("DieAlarm");
    w.frame();
    auto& v = w.varkun();
    EXPECT_TRUE(v.dieImpulse);
    EXPECT_FLOAT_EQ(w.body().velocity().x, -4.0f);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 13.0f);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunDie");
    w.frame();
    // A second launch would put the speed back to exactly 13, so a lower value shows gravity alone
    // at work.
    EXPECT_LT(w.body().velocity().y, 13.0f);
    // No longer pinned: it drifts back with the launch.
    w.frames(10);
    EXPECT_LT(w.varkunObject().position().x, -12.0f);
    // Input no longer moves it.
    w.frame(keyDown(Key::Up));
    // 18 is the vertical speed a jump sets, so any other value means the press was ignored.
    EXPECT_NE(w.body().velocity().y, 18.0f);
}

// Each picker can reach every clip of its set, and the number it keeps names the clip it played.
struct PickerCase {
    const char* name;
    // Sent to the character by name, as the game's own messages are, so it must match the
    // controller's spelling.
    const char* method;
    const char* clip;  // clip name before the number
    int count;
    const char* mode;  // one-shot on top, or the source's own clip replaced
};

class VarkunSoundPicker : public ::testing::TestWithParam<PickerCase> {};

// Sends the picker once per seed and collects the numbers. With at most nine clips, 300 seeds
// leave practically no chance of missing one, and since the seeds are fixed the result is the same
// on each run.
TEST_P(VarkunSoundPicker, ReachesEveryClipAndKeepsItsNumber) {
    const PickerCase& c = GetParam();
    Started w;
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        w.game->random().reseed(seed);
        w.send(c.method);
        const int n = w.varkun().randomxd;
        ASSERT_GE(n, 1) << "seed " << seed;
        ASSERT_LE(n, c.count) << "seed " << seed;
        seen.insert(n);
        auto sounds = eventsOf(w.takeTrace(), "sound", "varkun");
        ASSERT_EQ(sounds.size(), 1u);
        ASSERT_EQ(sounds[0]["clip"], c.clip + std::to_string(n)) << "seed " << seed;
        ASSERT_EQ(sounds[0]["mode"], c.mode);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.count);
    // Picking a sound, even a death sound, must not kill the character.
    EXPECT_FALSE(w.varkun().isDie);
}

INSTANTIATE_TEST_SUITE_P(Pickers, VarkunSoundPicker,
                         ::testing::Values(PickerCase{"Death", "Deathsound", "die", 5, "oneshot"},
                                           PickerCase{"Hit", "PlayHitSounds", "hit", 9, "oneshot"},
                                           PickerCase{"Jump", "PlayJumpSounds", "jump", 4, "play"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One hit makes one blood object and six drops, so twenty hits make 20 and 120. No frame runs
// between them.
TEST(VarkunDeath, EveryHitSplashesBlood) {
    Started w;
    for (int i = 0; i < 20; ++i) w.send("PlayHitSounds");
    EXPECT_EQ(w.countTemplate("blood"), 20);
    EXPECT_EQ(w.countTemplate("gota"), 120);
}

// ---- the corpse, on the game's own scene ------------------------------------------------------

struct CorpseCase {
    const char* name;
    bool airborne;  // killed in the middle of a jump
    bool flipped;   // struck from behind: FlipX right after the alarm
    bool grabbed;   // held up by the grabbing fighter until it dies
};

class VarkunCorpse : public ::testing::TestWithParam<CorpseCase> {};

// Kills the character in several ways on the real scene, then lets it fall for four seconds. It
// must stay between x -20 and 20 on each frame and end up still, with its box resting on the
// ground.
TEST_P(VarkunCorpse, ComesToRestOnTheGroundInView) {
    const CorpseCase& c = GetParam();
    RunWorld w("juego", 1, {gameAssets()});
    w.frames(3);
    auto& v = w.varkun();
    v.localStart = true;
    w.frames(2);
    vk::Object& o = w.varkunObject();
    if (c.airborne) {
        w.frame(keyDown(Key::Up));
        w.frames(12);
    }
    // Plays the part of the grabbing fighter, which isn't there: the character is held off the
    // ground with no gravity. The grab's own count then kills it on frame 136, well inside the 200
    // allowed, and the death has to bring gravity back for the body to fall.
    if (c.grabbed) {
        w.send("GrabbedAlarm");
        o.setPosition({-11.85f, -8.2f, 0.0f});
        o.body->gravityScale = 0.0f;
        for (int i = 0; i < 200 && !v.isDie; ++i) w.frame();
        ASSERT_TRUE(v.isDie);
    } else {
        w.send("DieAlarm");
        // Sent in the same frame as the alarm, so the push acts together with the launch of the
        // next frame.
        if (c.flipped) w.send("FlipX");
    }
    // Through the three seconds before the death screen and the first one of it.
    for (int f = 1; f <= 240; ++f) {
        w.frame();
        ASSERT_GT(o.position().x, -20.0f) << "frame " << f;
        ASSERT_LT(o.position().x, 20.0f) << "frame " << f;
    }
    EXPECT_NEAR(o.body->velocity().x, 0.0f, 1e-3);
    EXPECT_NEAR(o.body->velocity().y, 0.0f, 1e-3);
    const vk::Collider& box = *o.collider(vk::ColliderShape::Box);
    // The bottom edge is worked out from the box's present offset and size, because a pose can
    // change both. A box 2 high with no offset, for example, rests on the ground at -10 when its
    // centre is at -9.
    EXPECT_NEAR(o.position().y + box.offset.y - box.size.y / 2, -10.0f, 0.05f) << "lying on the ground";
}

INSTANTIATE_TEST_SUITE_P(Deaths, VarkunCorpse,
                         ::testing::Values(CorpseCase{"Running", false, false, false},
                                           CorpseCase{"MidJump", true, false, false},
                                           CorpseCase{"StruckFromBehind", false, true, false},
                                           CorpseCase{"StruckFromBehindMidJump", true, true, false},
                                           CorpseCase{"AfterAGrab", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VarkunDeath, FlipXTurnsTheSpriteAndPushes) {
    Started w;
    w.send("DieAlarm");
    w.send("FlipX");
    EXPECT_TRUE(w.varkunObject().sprite->flipX);
    // Read before another frame runs, while the push is still waiting on the body for the next
    // physics step.
    EXPECT_FLOAT_EQ(w.body().force_.x, 550.0f);
}

// ---- grab -------------------------------------------------------------------------------------

TEST(VarkunGrab, KnockTableThenDeathOnFrame136) {
    Started w;
    auto& v = w.varkun();
    // Starts from a moving body so that the zeros below show the grab stopping it.
    w.body().setVelocity({3.0f, 2.0f});
    w.send("GrabbedAlarm");
    EXPECT_TRUE(v.grabbed);
    EXPECT_FLOAT_EQ(w.body().velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 0.0f);
    w.body().gravityScale = 0.0f;  // as the grabbing fighter leaves it

    // Pairs of grabbed frame and the x the character is knocked to on it. On frames not listed the
    // controller leaves x alone, so the -10.25 set before the frame must survive: frame 44 gives
    // -11.75, frame 45 still reads -10.25.
    const std::pair<int, float> table[] = {{1, -11.5f},   {44, -11.75f},  {50, -11.5f},
                                           {69, -11.75f}, {74, -11.5f},   {94, -11.75f},
                                           {100, -11.5f}, {119, -11.75f}, {125, -11.5f}};
    for (int n = 1; n <= 135; ++n) {
        // Somewhere the fighter put it, off the table's places.
        if (n > 1) w.varkunObject().setPosition({-10.25f, w.varkunObject().position().y, 0.0f});
        w.frame();
        ASSERT_EQ(v.grabbedCont, n);
        ASSERT_FALSE(v.isDie) << "frame " << n;
        float expected = -10.25f;
        for (const auto& [frame, x] : table)
            if (frame == n) expected = x;
        ASSERT_FLOAT_EQ(w.varkunObject().position().x, expected) << "grabbed frame " << n;
        ASSERT_EQ(w.varkunObject().animator->current(), "VarkunGrabbed");
    }
    // Frame 136 kills but doesn't launch yet. Gravity goes from the fighter's 0 to 2, and grabbed
    // stays true although the character is dead.
    w.frame();
    EXPECT_EQ(v.grabbedCont, 136);
    EXPECT_TRUE(v.isDie);
    EXPECT_TRUE(v.grabbed);
    EXPECT_FLOAT_EQ(w.body().gravityScale, 2.0f);
    EXPECT_FALSE(v.dieImpulse);
    // The launch comes one frame after the death, as with a plain alarm, and the count no longer
    // moves.
    w.frame();
    EXPECT_TRUE(v.dieImpulse);
    EXPECT_EQ(v.grabbedCont, 136);
    EXPECT_FLOAT_EQ(w.body().velocity().x, -4.0f);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 13.0f);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunDie");
}

// ---- the commit -------------------------------------------------------------------------------

struct CommitCase {
    const char* text;
    int mates;
    std::optional<int> record;  // the new record, or none for unchanged (100)
};

class VarkunCommit : public ::testing::TestWithParam<CommitCase> {};

// Sends the commit directly, with no death, over known totals. For "00150" with 3 mates the coins
// go from 10 to 13, the deaths from 4 to 5, the mates from 20 to 23 and the record from 100 to
// 150.
TEST_P(VarkunCommit, AddsTheRunToTheTotals) {
    const CommitCase& c = GetParam();
    Started w;
    w.store->set("coinSaved", 10);
    w.store->set("muertesTotales", 4);
    w.store->set("matesDegustados", 20);
    w.store->set("record", 100);
    for (int i = 0; i < c.mates; ++i) w.send("MoreMates");
    EXPECT_EQ(w.varkun().intMates, c.mates);
    w.game->find("distance bar")->text->setText(c.text);
    w.send("GrabarMates");
    EXPECT_EQ(w.store->get("coinSaved"), 10 + c.mates);
    EXPECT_EQ(w.store->get("muertesTotales"), 5);
    EXPECT_EQ(w.store->get("matesDegustados"), 20 + c.mates);
    // The record moves only when the distance is strictly greater, so "00100" leaves it at 100.
    EXPECT_EQ(w.store->get("record"), c.record.value_or(100));
}

// Leading zeros are accepted at any length, and 2147483647 is the largest int. One more than that,
// or text that isn't a plain number, leaves the record alone while coins, deaths and mates are
// still added. " 150" and "150 " would beat 100 if trimmed, so they show that spaces are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, VarkunCommit,
    ::testing::Values(CommitCase{"00150", 3, 150}, CommitCase{"00100", 2, std::nullopt},
                      CommitCase{"00099", 0, std::nullopt}, CommitCase{"101", 1, 101},
                      CommitCase{"0000000000000000000000250", 0, 250},
                      CommitCase{"2147483647", 0, 2147483647}, CommitCase{"2147483648", 5, std::nullopt},
                      CommitCase{"99999999999999999999", 5, std::nullopt}, CommitCase{"", 1, std::nullopt},
                      CommitCase{"12a", 1, std::nullopt}, CommitCase{" 150", 1, std::nullopt},
                      CommitCase{"150 ", 1, std::nullopt}, CommitCase{"1.5e3", 1, std::nullopt},
                      CommitCase{"-", 1, std::nullopt}, CommitCase{"+-5", 1, std::nullopt}),
    [](const auto& info) { return "Distance" + textName(info.param.text); });

// Nothing is stored beforehand: the first death counts from zero, and a distance of 42 beats a
// record that was never written.
TEST(VarkunCommit, MissingKeysReadZero) {
    Started w;
    w.game->find("distance bar")->text->setText("00042");
    w.send("GrabarMates");
    EXPECT_EQ(w.store->get("coinSaved"), 0);
    EXPECT_EQ(w.store->get("muertesTotales"), 1);
    EXPECT_EQ(w.store->get("matesDegustados"), 0);
    EXPECT_EQ(w.store->get("record"), 42);
}

// A stored skin beyond the five plays as the first, so its death is still saved.
TEST(VarkunCommit, SkinBeyondTheFiveStillCommitsItsDeath) {
    // Declared before the world, which keeps a pointer to it, so it is destroyed after it. It is
    // filled first because the world runs its opening frames inside the constructor.
    vk::MemoryStore store;
    store.set("skinSaved", 7);
    store.set("muertesTotales", 2);
    Started w("hazard", &store);
    EXPECT_EQ(w.varkun().skin, 0);
    w.frame(keyDown(Key::Up));
    // The jump carries the character into the hazard. The limit of 120 frames, two seconds, turns
    // a miss into a failure at the assertion instead of an endless loop.
    for (int i = 0; i < 120 && !w.varkun().isDie; ++i) w.frame();
    ASSERT_TRUE(w.varkun().isDie) << "the hazard never touched the character";
    w.frames(5);
    EXPECT_EQ(store.get("muertesTotales"), 3);
    EXPECT_EQ(store.get("skinSaved"), 7) << "the stored choice is left as it was";
}

// A run that ends on the hazard commits once, however long the death screen stays.
TEST(VarkunCommit, HazardDeathCommitsOnceAndSurvivesQuitting) {
    // A database on disk, opened twice: the first block dies and leaves at once, the second reads
    // back what was saved and then stays on the death screen.
    const auto db = tempPath("progress.db");
    int deathFrame = -1;
    {
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        store->set("muertesTotales", 2);
        // Puts the starting total of 2 in the file before the world begins, so the death below
        // makes it 3.
        store->commit();
        Started w("hazard", store.get());
        w.frame(keyDown(Key::Up));
        for (int i = 0; i < 120 && !w.varkun().isDie; ++i) w.frame();
        ASSERT_TRUE(w.varkun().isDie) << "the hazard never touched the character";
        // The dying step of the death's own frame started the die state, whose first frame commits.
        EXPECT_EQ(store->get("muertesTotales"), 3);
        auto calls = eventsOf(w.takeTrace(), "call", "varkun");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]["name"], "GrabarMates");
        deathFrame = static_cast<int>(w.game->frameNumber());
        // The game is left right after the death: nothing else runs.
    }
    {
        // The first world and its store were destroyed at the end of their block, so the 3 read
        // here can only come from the file.
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        EXPECT_EQ(store->get("muertesTotales"), 3);
        Started w("hazard", store.get());
        w.frame(keyDown(Key::Up));
        for (int i = 0; i < 120 && !w.varkun().isDie; ++i) w.frame();
        ASSERT_TRUE(w.varkun().isDie);
        // Fifteen seconds of death screen. A commit repeated by the die state would push the total
        // past 4 and log further calls.
        w.frames(900);
        EXPECT_EQ(store->get("muertesTotales"), 4);
        auto calls = eventsOf(w.takeTrace(), "call", "varkun");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]["name"], "GrabarMates");
    }
    EXPECT_GT(deathFrame, 0);
}

// The world may start on "up" held while the character has seen no press of its own (a press
// carried in from the scene before). Whatever then reaches it still ends the run: the death is
// played and committed once, and a grab runs its count to that death.
struct UnstartedEnd {
    const char* name;
    const char* message;  // what the world sends the character
    bool grabbed;
};

class VarkunUnstarted : public ::testing::TestWithParam<UnstartedEnd> {};

// Uses RunWorld rather than Started because localStart must stay false. The key is held but never
// pressed, which doesn't start the run, yet the death or the grab must still play out.
TEST_P(VarkunUnstarted, EndsAndCommitsOnce) {
    const UnstartedEnd& c = GetParam();
    RunWorld w("flat");
    w.frames(3);
    ASSERT_FALSE(w.varkun().localStart);
    w.takeTrace();
    w.send(c.message);
    // 400 frames leave room for the grab's count of 136 and the death after it.
    w.frames(400, keyHeld(Key::Up));
    const VarkunController& v = w.varkun();
    EXPECT_FALSE(v.localStart);
    EXPECT_TRUE(v.isDie);
    EXPECT_EQ(v.grabbed, c.grabbed);
    // The count stops at the frame that killed, and stays at 0 when there was no grab.
    EXPECT_EQ(v.grabbedCont, c.grabbed ? 136 : 0);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunDie");
    int commits = 0;
    // Counts by name, so other calls logged for the character don't matter.
    for (const auto& e : eventsOf(w.takeTrace(), "call", "varkun"))
        if (e["name"] == "GrabarMates") ++commits;
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(w.store->get("muertesTotales"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, VarkunUnstarted,
                         ::testing::Values(UnstartedEnd{"Killed", "DieAlarm", false},
                                           UnstartedEnd{"Grabbed", "GrabbedAlarm", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varkun::testing
