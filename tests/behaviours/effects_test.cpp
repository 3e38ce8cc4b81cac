// The effects that dress up hits and deaths: blinking sprites, drops, body parts and the cameo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/base/random.hpp"
#include "engine/core/object_drawing.hpp"
#include "engine/data/field_json.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"
#include "game/hazards/blink.hpp"
#include "game/hazards/bodypart_controller.hpp"
#include "game/hazards/gota_controller.hpp"
#include "game/hazards/pookaroo_controller.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/fields.hpp"

namespace varkun::testing {
namespace {

// Also used for the run's own scene in the finishing move test, which therefore relies on both
// grounds lying at the same height.
constexpr float kGroundTop = -10.0f;

using testing_support::fieldsOf;

// The first seed whose opening draws from [low, high) satisfy `want` (one draw per entry).
template <class Want>
std::uint64_t seedWhere(const std::vector<std::pair<int, int>>& draws, Want want) {
    // Tries seeds in a generator of its own, leaving the game's untouched. The ranges must repeat
    // the behaviour's first draws in their exact order, each with its upper end left out; if the
    // behaviour draws something earlier, the seed found no longer means what the test wants.
    for (std::uint64_t s = 1; s < 200000; ++s) {
        vk::Random r(s);
        std::vector<int> got;
        for (const auto& [lo, hi] : draws) got.push_back(r.range(lo, hi));
        if (want(got)) return s;
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

// The effects scene: a flat ground whose top is at y = -10, nothing else moving.
struct EffectsWorld : RunWorld {
    // The first frame gets the scene's own starts out of the way, so their draws cannot mix with
    // those of a placed object.
    EffectsWorld() : RunWorld("effects") { frame(); }
    // Places a template; its start and its first update come at the next frame, its start drawing
    // first from `seed`.
    vk::Object& place(const std::string& templ, vk::Vec3 at, std::uint64_t seed) {
        // Reseeding is the last step, so nothing done in here can use up draws the seed was chosen
        // for. The reference is good only while the object lives; tests that watch it go keep its
        // id and ask the game each frame.
        vk::Object* o = game->instantiate(templ, at, 0.0f);
        if (!o) throw std::runtime_error("no template " + templ);
        game->random().reseed(seed);
        return *o;
    }
};

// ---- blink ------------------------------------------------------------------------------------

// Hidden on frames 25 to 29, 50 to 54… of its life, shown on all others, over several cycles.
TEST(Blink, HidesFiveFramesInEveryTwentyFive) {
    RunWorld w("effects");
    w.frame();
    vk::Object* o = w.game->find("blinker");
    ASSERT_NE(o, nullptr);
    auto* b = o->behaviour<blink>();
    ASSERT_NE(b, nullptr);
    // Counting goes on from whatever the blinker has reached by now, so the test does not depend
    // on how many frames the scene has already run.
    int last = fieldsOf(*b)["vanish"];
    for (int i = 0; i < 130; ++i) {
        w.frame();
        const int n = fieldsOf(*b)["vanish"];
        ASSERT_EQ(n, last + 1) << "one step a frame";
        last = n;
        // The first condition is needed because 0 to 4 also leave a remainder below 5, yet the
        // sprite is shown then. Frame 24 is shown, 25 to 29 are hidden, 30 is shown and 50 hides
        // it again.
        const bool hidden = n >= 25 && n % 25 < 5;
        ASSERT_EQ(o->sprite->visible(), !hidden) << "blink frame " << n;
    }
    EXPECT_GE(last, 130);
}

// ---- blood drop -------------------------------------------------------------------------------

struct DropCase {
    const char* name;
    int fliperDraw;  // the first draw, from 0 to 899; fliper is it minus 300
};

class Drop : public ::testing::TestWithParam<DropCase> {};

// The three dimmer shades of a fading effect, in the order they come.
const std::vector<float> kFadeShades = {0.75f, 0.5f, 0.25f};

TEST_P(Drop, FliesFallsRestsOnItsOwnFloorLineThenFadesAndGoes) {
    const DropCase& c = GetParam();
    EffectsWorld w;
    // Asks for one exact value out of 900, so the case decides the fling and the remaining draws
    // follow from the seed.
    const std::uint64_t seed = seedWhere({{0, 900}}, [&](const auto& d) { return d[0] == c.fliperDraw; });
    const vk::Vec3 p{-12.0f, -7.0f, 0.0f};
    vk::Object& o = w.place("gota", p, seed);
    const vk::ObjectId id = o.id();
    w.frame();
    auto* g = o.behaviour<gotacontroller>();
    ASSERT_NE(g, nullptr);
    // A snapshot taken once the start has run. The values drawn there are compared with the whole
    // flight, so they are read before anything can change them.
    const nlohmann::json f = fieldsOf(*g);
    const float fliper = f["fliper"];
    const float xdd = f["xdd"];
    const float ultimo = f["ultimo"];
    const int stay = f["stay"];
    const int fade = f["fade"];
    EXPECT_EQ(fliper, static_cast<float>(c.fliperDraw - 300));
    // Zero counts as forward: only a fliper below 0 flips the sprite.
    EXPECT_EQ(o.sprite->flipX, fliper < 0.0f) << "faces the way it is flung";
    EXPECT_GE(xdd, 0.01f);
    EXPECT_LE(xdd, 0.99f);
    EXPECT_GE(f["randon"].get<int>(), 0);
    EXPECT_LE(f["randon"].get<int>(), 2);
    EXPECT_GE(ultimo, 1.0f);
    EXPECT_LE(ultimo, 99.0f);
    ASSERT_GE(stay, 120) << "it lies a good while before it fades";

    // Each drop has its own line a little below the ground top: an ultimo of 50 gives -10.5, and
    // the range 1 to 99 spans -10.01 to -10.99. Landing is recognised by exact equality with this
    // value, so the float arithmetic must match the drop's.
    const float floor = kGroundTop - ultimo / 100.0f;
    float peak = o.position().y;
    int landed = -1, gone = -1;
    float restX = 0.0f;
    std::vector<float> shades;
    for (int n = 1; n <= 1000 && gone < 0; ++n) {
        w.frame();
        // Looked up by id because the object may have been removed during the frame; the reference
        // o must not be used from then on.
        vk::Object* live = w.game->get(id);
        if (!live) {
            gone = n;
            break;
        }
        const vk::Vec2 at{live->position().x, live->position().y};
        peak = std::max(peak, at.y);
        ASSERT_GE(at.y, floor) << "never drawn below its line, frame " << n;
        // Only the first frame on the line counts as the landing; its x is kept to show that the
        // drop does not drift later.
        if (landed < 0 && at.y == floor) {
            landed = n;
            restX = at.x;
        }
        if (landed > 0) {
            ASSERT_EQ(at.y, floor) << "it stays on its line, frame " << n;
            ASSERT_EQ(at.x, restX) << "it rests and does not scroll, frame " << n;
            ASSERT_EQ(live->body->velocity().x, 0.0f);
            ASSERT_EQ(live->body->velocity().y, 0.0f);
            // The landing frame itself is rest frame 1, hence the + 1.
            const int rest = n - landed + 1;
            ASSERT_EQ(fieldsOf(*live->behaviour<gotacontroller>())["rest"], rest);
            // Up to and including rest frame stay the drop must be opaque. After that a shade is
            // noted only when it changes, so the list shows the steps and not how long each one
            // lasts.
            const float a = live->sprite->tint().a;
            if (rest <= stay)
                ASSERT_EQ(a, 1.0f) << "at full colour while it lies, rest frame " << rest;
            else if (shades.empty() || shades.back() != a)
                shades.push_back(a);
        }
    }
    EXPECT_GT(peak, p.y + 1.0f) << "flung up first";
    ASSERT_GT(landed, 20) << "it flies a while before it lands";
    EXPECT_LT(landed, 150);
    EXPECT_GT(restX, -20.0f) << "lands in view";
    EXPECT_LT(restX, 20.0f);
    // Direction is measured from p.x + xdd, not from p.x. A fliper of exactly 0 makes no claim
    // about either side.
    if (fliper < 0.0f) {
        EXPECT_LT(restX, p.x + xdd);
    } else if (fliper > 0.0f) {
        EXPECT_GT(restX, p.x + xdd);
    }
    EXPECT_EQ(shades, kFadeShades) << "it dims in three steps";
    // With a stay of 120 and a fade of 30, rest frames 1 to 120 are opaque and 121 to 150 dim. The
    // drop is missing on what would be rest frame 151, which is landed + 150.
    EXPECT_EQ(gone, landed + stay + fade) << "it goes once the fade is over";
    EXPECT_EQ(w.countTemplate("gota"), 0);
}

// Draws 300 and 299 give a fliper of 0 and -1, the two sides of the flip. Draws 0 and 899 give
// -300 and 599, the ends of the range.
INSTANTIATE_TEST_SUITE_P(Flings, Drop,
                         ::testing::Values(DropCase{"FliperZeroNotFlipped", 300},
                                           DropCase{"FliperMinusOneFlipped", 299},
                                           DropCase{"FarthestBack", 0}, DropCase{"FarthestForward", 899}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- body part --------------------------------------------------------------------------------

TEST(BodyPart, GhostFor59FramesThenSolidAndTumbles) {
    EffectsWorld w;
    // A strong forward throw, so it rolls on landing.
    const std::uint64_t seed = seedWhere({{0, 90}, {0, 900}}, [](const auto& d) { return d[1] >= 850; });
    vk::Object& o = w.place("bodyPart", {-12.0f, -7.0f, 0.0f}, seed);
    w.frame();  // its start and its first frame
    auto* b = o.behaviour<bodypartController>();
    ASSERT_NE(b, nullptr);
    // Set after the start, far beyond the 400 frames watched, so fading cannot remove the part
    // while it is still being measured.
    testing_support::setFields(*b, {{"stay", 100000}});  // it lies for the whole test
    const nlohmann::json f = fieldsOf(*b);
    EXPECT_GE(f["fliper"].get<float>(), 450.0f);
    const int esprait = f["esprait"];
    ASSERT_GE(esprait, 1);
    ASSERT_LE(esprait, 10);
    // The number drawn names the field that holds the picture, so an esprait of 4 must show what
    // spr4 says.
    EXPECT_EQ(o.sprite->picture(), f["spr" + std::to_string(esprait)].get<std::string>());

    // Reads the circle and checks the box against it, so each call also proves that the two have
    // not come apart.
    const auto solid = [&] {
        const bool circle = o.collider(vk::ColliderShape::Circle)->enabled;
        EXPECT_EQ(circle, o.collider(vk::ColliderShape::Box)->enabled) << "both turn solid together";
        return circle;
    };
    // The frame that ran the start already counted as 1, so the first pass checks without
    // stepping.
    for (int n = 1; n <= 59; ++n) {
        if (n > 1) w.frame();
        ASSERT_EQ(fieldsOf(*b)["cont"], n);
        ASSERT_FALSE(solid()) << "a ghost on frame " << n;
    }
    // Looked at before frame 60 runs. A part that reached the ground while still a ghost would
    // pass through it, and the checks on where it rests would mean nothing.
    EXPECT_GT(o.position().y, kGroundTop) << "still in the air when it turns solid";
    w.frame();
    EXPECT_TRUE(solid()) << "solid on frame 60";

    float turned = 0.0f;
    for (int n = 61; n <= 400; ++n) {
        w.frame();
        // The largest turn is kept, since a part that rolls over may come to rest near its first
        // angle.
        turned = std::max(turned, std::abs(o.rotation()));
    }
    EXPECT_GT(turned, 30.0f) << "it tumbles once it meets the ground";
    EXPECT_GT(o.position().y, kGroundTop) << "comes to rest on the ground, not through it";
    EXPECT_LT(o.position().y, kGroundTop + 0.6f);
    EXPECT_NEAR(o.body->velocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(o.body->velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(w.countTemplate("bodyPart"), 1) << "it lies on while its stay lasts";
}

struct PartLeaveCase {
    const char* name;
    vk::Vec3 at;
    // Chooses which set of checks applies at the end of the test, not how the part behaves; that
    // follows from where it is placed.
    bool fades;  // lies still and fades, or falls out of the world
};

class BodyPartLeaves : public ::testing::TestWithParam<PartLeaveCase> {};

// A part lies still on the ground for its stay and then fades and goes; one that falls past the
// world's floor goes without lying anywhere.
TEST_P(BodyPartLeaves, OnceItHasLainStillOrFallenOutOfTheWorld) {
    const PartLeaveCase& c = GetParam();
    EffectsWorld w;
    vk::Object& o = w.place("bodyPart", c.at, 11);
    const vk::ObjectId id = o.id();
    w.frame();
    const nlohmann::json f = fieldsOf(*o.behaviour<bodypartController>());
    const int stay = f["stay"];
    const int fade = f["fade"];
    ASSERT_GE(stay, 120) << "it lies a good while before it fades";

    std::vector<float> shades;
    int gone = -1, fadeFrom = -1;
    vk::Vec2 lastAt{};
    // Starts at 2 because the frame after placing was the first of the part's life.
    for (int n = 2; n <= 2000; ++n) {
        w.frame();
        vk::Object* live = w.game->get(id);
        if (!live) {
            gone = n;
            break;
        }
        lastAt = {live->position().x, live->position().y};
        const float a = live->sprite->tint().a;
        // Catches the first dimmed frame only; every later one finds fadeFrom already set.
        if (a < 1.0f && fadeFrom < 0) {
            fadeFrom = n;
            const nlohmann::json now = fieldsOf(*live->behaviour<bodypartController>());
            EXPECT_EQ(now["rest"], stay + 1) << "it fades once it has lain still its stay";
            // A part can lie still only once it is solid, from frame 60 on, so its whole stay has
            // to fit in after that.
            EXPECT_GE(now["cont"].get<int>(), 60 + stay);
            EXPECT_NEAR(live->body->velocity().x, 0.0f, 0.1f);
            EXPECT_NEAR(live->body->velocity().y, 0.0f, 0.1f);
            EXPECT_GT(lastAt.y, kGroundTop) << "lying on the ground";
            EXPECT_LT(lastAt.y, kGroundTop + 0.6f);
        }
        if (a < 1.0f && (shades.empty() || shades.back() != a)) shades.push_back(a);
    }
    ASSERT_GT(gone, 0) << "it never went";
    EXPECT_EQ(w.countTemplate("bodyPart"), 0);
    if (c.fades) {
        EXPECT_EQ(shades, kFadeShades) << "it dims in three steps";
        // The first dimmed frame is already part of the fade: starting at frame 500 with a fade of
        // 30, the part is last seen on 529 and missing on 530.
        EXPECT_EQ(gone, fadeFrom + fade) << "it goes once the fade is over";
    } else {
        EXPECT_TRUE(shades.empty()) << "nothing to see fade";
        // The position is the last one seen before the part went, so it shows that the part was
        // still falling nearly 50 units down.
        EXPECT_LT(lastAt.y, -49.0f) << "it went at the world's floor";
        EXPECT_LT(gone, 300);
    }
}

// The second part starts at y = -40, already far beneath the ground top at -10, so nothing there
// stops its fall.
INSTANTIATE_TEST_SUITE_P(Ends, BodyPartLeaves,
                         ::testing::Values(PartLeaveCase{"LiesStillThenFades", {-12.0f, -7.0f, 0.0f}, true},
                                           PartLeaveCase{"FallsOutOfTheWorld", {0.0f, -40.0f, 0.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every one of the ten pictures can come up, and the one shown is the one drawn.
TEST(BodyPart, ShowsEachOfItsTenPictures) {
    EffectsWorld w;
    std::set<int> seen;
    std::set<std::string> pictures;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        vk::Object& o = w.place("bodyPart", {0.0f, 0.0f, 0.0f}, seed);
        w.frame();
        const nlohmann::json f = fieldsOf(*o.behaviour<bodypartController>());
        const int e = f["esprait"];
        ASSERT_EQ(o.sprite->picture(), f["spr" + std::to_string(e)].get<std::string>()) << "seed " << seed;
        seen.insert(e);
        pictures.insert(o.sprite->picture());
        // Removed, with a frame to finish it, before the next one is placed, so the parts cannot
        // push one another or pile up.
        w.game->destroy(o);
        w.frame();
    }
    EXPECT_EQ(seen.size(), 10u);
    // Counted apart from the numbers: two spr fields naming the same picture would still give ten
    // numbers but only nine names.
    EXPECT_EQ(pictures.size(), 10u) << "ten different pictures";
}

// ---- the cameo --------------------------------------------------------------------------------

// The visible part of an object's sprite, in world units; zero when it is out of the view.
vk::Vec2 visibleSize(const vk::Object& o, const vk::Atlas& atlas) {
    // Builds the list for this one object and cuts its first quad to the view, 40 by 22.5 units
    // around the origin. A quad 5 wide with its left edge at 17 shows min(22, 20) - 17 = 3 units.
    // No quad at all counts as unseen.
    vk::DrawList list;
    const vk::Object* one[] = {&o};
    vk::buildDrawList(one, atlas, list);
    if (list.quads.empty()) return {};
    const vk::DrawQuad& q = list.quads.front();
    const float w = std::min(q.x + q.w, 20.0f) - std::max(q.x, -20.0f);
    const float h = std::min(q.y + q.h, 11.25f) - std::max(q.y, -11.25f);
    // A quad wholly outside the view gives a negative difference, which is brought up to zero.
    return {std::max(w, 0.0f), std::max(h, 0.0f)};
}

TEST(Cameo, SlidesInCallsOnceHoldsFiftyFramesAndLeaves) {
    EffectsWorld w;
    vk::Object& o = w.place("pookaroo", {22.2f, -11.4f, 0.0f}, 1);
    const vk::ObjectId id = o.id();
    w.takeTrace();

    // Where it should be, in the same float steps as it moves.
    float x = 22.2f;
    int arrival = 0;
    // Fourteen steps of 0.3 from 22.2 come to 18.0 exactly on paper, and the test is a strict
    // less-than. Float rounding alone decides between arrival on frame 14 and 15, so the steps are
    // repeated here instead of being worked out by division.
    for (int n = 1; !arrival; ++n) {
        x -= 0.3f;
        if (x < 18.0f) arrival = n;
    }
    ASSERT_GE(arrival, 14);
    ASSERT_LE(arrival, 15);

    std::vector<int> calls;
    int n = 0;
    float shownWide = 0.0f, shownTall = 0.0f;
    for (; n < 400 && w.game->get(id); ++n) {
        w.frame();
        for (const auto& s : eventsOf(w.takeTrace(), "sound", "pookaroo")) {
            EXPECT_EQ(s["clip"], "pookaroo");
            EXPECT_EQ(s["mode"], "play");
            calls.push_back(n + 1);
        }
        const int frame = n + 1;
        // x stays where the loop above left it during the hold and moves again from arrival + 51.
        // It is advanced before the lookup, so it includes the step of the frame on which the
        // object is removed.
        if (frame > arrival + 50) x += 0.3f;
        vk::Object* live = w.game->get(id);
        if (!live) break;
        const nlohmann::json f = fieldsOf(*live->behaviour<pookarooController>());
        const float px = live->position().x;
        if (frame < arrival) {
            ASSERT_FALSE(f["goBack"].get<bool>()) << "frame " << frame;
        } else if (frame <= arrival + 50) {
            ASSERT_FLOAT_EQ(px, x) << "holds still, frame " << frame;
            // Reads 1 on the frame of arrival and 51 on arrival + 50, the last frame at rest.
            ASSERT_EQ(f["intstay"], frame - arrival + 1);
            const vk::Vec2 seen = visibleSize(*live, w.assets.atlas());
            // The best view during the hold is kept, because the checks at the end ask whether the
            // cameo was properly visible at some moment.
            shownWide = std::max(shownWide, seen.x);
            shownTall = std::max(shownTall, seen.y);
        } else {
            ASSERT_FLOAT_EQ(px, x) << "slides back out, frame " << frame;
        }
    }
    EXPECT_EQ(calls, std::vector<int>{arrival}) << "one call, on arrival";
    // The way out from about 18 to past 50 takes a little over 100 steps, so the whole visit ends
    // well inside the 400 frames allowed.
    EXPECT_GT(x, 50.0f);
    EXPECT_EQ(w.game->get(id), nullptr) << "removed past x 50";
    EXPECT_EQ(w.countTemplate("pookaroo"), 0);
    // It must really come into view while it holds: most of its width and a good height.
    EXPECT_GT(shownWide, 1.5f);
    EXPECT_GT(shownTall, 2.0f);
}

// ---- a death on the run's own scene -------------------------------------------------------------

// The first seed whose death draws bring (or not) the cameo and the finishing move.
std::uint64_t deathSeed(bool cameo, bool finish) {
    // Both draws run from 1 to 6. A first draw of 6 brings the cameo and a second of 1 the
    // finishing move; comparing each with its flag also rules out an effect that was not asked
    // for.
    return seedWhere({{1, 7}, {1, 7}},
                     [&](const auto& d) { return (d[0] == 6) == cameo && (d[1] == 1) == finish; });
}

struct DeathCase {
    const char* name;
    bool cameo;
};

class FinishingMove : public ::testing::TestWithParam<DeathCase> {};

// 40 drops and 40 body parts from the finishing move, one splash and six drops from the hit. The
// splash empties and goes; the rest lies on the ground, the drops on their floor lines, while the
// player looks at the death, and is all still there when the overlay comes down. Under it the gore
// fades and goes, so the scene holds no more objects than before the death.
TEST_P(FinishingMove, LeavesItsGoreOnTheGroundUntilTheOverlayThenGoes) {
    const DeathCase& c = GetParam();
    RunWorld w("juego", 1, {gameAssets()});
    w.frames(3);
    w.varkun().localStart = true;
    w.frames(2);
    const vk::Vec3 at = w.varkunObject().position();
    // Counted before the death places anything, as the number the scene must come back to.
    const std::size_t before = w.game->objects().size();
    // Reseeded immediately before the message, since a frame in between could use up the two draws
    // the seed was chosen for.
    w.game->random().reseed(deathSeed(c.cameo, true));
    w.send("DieAlarm");
    ASSERT_TRUE(w.varkun().isDie);
    // Counted before another frame runs, so everything must already be placed when send returns.
    EXPECT_EQ(w.countTemplate("gota"), 46);
    EXPECT_EQ(w.countTemplate("bodyPart"), 40);
    EXPECT_EQ(w.countTemplate("blood"), 1);
    EXPECT_EQ(w.countTemplate("pookaroo"), c.cameo ? 1 : 0);

    bool cameoCalled = false;
    int overlay = -1, splashGone = -1;
    for (int f = 1; f <= 400 && overlay < 0; ++f) {
        w.frame();
        // One pass looks for both events, because taking the trace empties it and a second search
        // would find nothing.
        for (const auto& e : w.takeTrace()) {
            if (e["ev"] == "sound" && e["obj"] == "pookaroo")
                cameoCalled = cameoCalled || e["clip"] == "pookaroo";
            if (e["ev"] == "call" && e["name"] == "ShadowDown") overlay = f;
        }
        // Keeps the first frame without a splash.
        if (splashGone < 0 && w.countTemplate("blood") == 0) splashGone = f;
        ASSERT_EQ(w.countTemplate("gota"), 46) << "drops lie on before the overlay, frame " << f;
        ASSERT_EQ(w.countTemplate("bodyPart"), 40) << "body parts lie on before the overlay, frame " << f;
    }
    ASSERT_GT(overlay, 170) << "the overlay comes down about three seconds after the death";
    EXPECT_GT(splashGone, 0);
    EXPECT_LT(splashGone, 30) << "the splash goes once it has shown nothing left";

    // The picture the player has looked at, as the overlay comes down over it.
    int tumbled = 0, inView = 0;
    std::set<std::string> pictures;
    for (const auto& o : w.game->objects()) {
        if (o->templateName == "gota") {
            const float ultimo = fieldsOf(*o->behaviour<gotacontroller>())["ultimo"];
            EXPECT_EQ(o->position().y, kGroundTop - ultimo / 100.0f) << "a drop on its floor line";
            EXPECT_EQ(o->sprite->tint().a, 1.0f) << "not fading yet";
        } else if (o->templateName == "bodyPart") {
            EXPECT_TRUE(o->collider(vk::ColliderShape::Circle)->enabled);
            EXPECT_GT(o->position().y, kGroundTop) << "a body part on the ground, not through it";
            // Allows far more height than the 0.6 of a part lying alone, since forty parts land on
            // one another.
            EXPECT_LT(o->position().y, kGroundTop + 2.5f)
                << "lying on the ground, the corpse or another part";
            EXPECT_EQ(o->sprite->tint().a, 1.0f) << "not fading yet";
            // The remainder brings any number of turns into -180 to 180 degrees. A part at 350
            // counts as -10 and so as upright, while one at 400 counts as 40 and has tumbled.
            if (std::abs(std::remainder(o->rotation(), 360.0f)) > 20.0f) ++tumbled;
            if (std::abs(o->position().x) < 20.0f) ++inView;
            pictures.insert(o->sprite->picture());
        }
    }
    EXPECT_GT(tumbled, 10) << "the parts tumble as they land";
    EXPECT_GT(inView, 30) << "most of the gore lands in view";
    // Forty draws need not show all ten pictures, so eight is enough here; the test of the ten
    // pictures checks that each can come.
    EXPECT_GE(pictures.size(), 8u);
    EXPECT_NEAR(at.x, w.varkunObject().position().x, 8.0f) << "the corpse is not scattered by its parts";

    int cleared = -1;
    // f goes on counting from the death, not from the overlay, so the limits below include the
    // time before the overlay.
    for (int f = overlay + 1; f <= 1500 && cleared < 0; ++f) {
        w.frame();
        // The trace is still watched here, so a call that comes only after the overlay is counted
        // too, whether it was wanted or not.
        for (const auto& e : eventsOf(w.takeTrace(), "sound", "pookaroo"))
            cameoCalled = cameoCalled || e["clip"] == "pookaroo";
        // Counts cannot be negative, so the sum is 0 only when all three kinds are gone in the
        // same frame.
        if (w.countTemplate("gota") + w.countTemplate("bodyPart") + w.countTemplate("pookaroo") == 0)
            cleared = f;
    }
    EXPECT_EQ(cameoCalled, c.cameo);
    ASSERT_GT(cleared, 0) << "gore still lying " << 1500
                          << " frames after the death: " << w.countTemplate("gota") << " drops, "
                          << w.countTemplate("bodyPart") << " parts";
    EXPECT_LT(cleared, 1200) << "it all goes within a few seconds under the overlay";
    // At most as many, not exactly as many: other objects of the scene may have gone in the
    // meantime.
    EXPECT_LE(w.game->objects().size(), before) << "the death leaves no objects behind";
    EXPECT_TRUE(w.varkunObject().sprite != nullptr) << "the corpse stays";
}

INSTANTIATE_TEST_SUITE_P(Deaths, FinishingMove,
                         ::testing::Values(DeathCase{"Alone", false}, DeathCase{"WithTheCameo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varkun::testing
