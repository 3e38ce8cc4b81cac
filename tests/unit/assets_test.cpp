// What the assets loader refuses, and where it says the fault is.
#include "engine/data/assets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/field_visitor.hpp"
#include "engine/base/json_text.hpp"
#include "engine/core/registry.hpp"
#include "game/register.hpp"
#include "tests/support/run_binary.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

// Loads small folders written on the fly and compares the error lines that come back. The fault
// tables are lists of Fault values: expectFault writes one out over the art of writeArt, loads it
// and looks for the wanted line, while scene, target, withVarkun and button build the JSON around
// the part a case is about. Target supplies the fields and methods those cases name, as registered
// by makeRegistry. Each Fault gets its own folder, registry and Assets, so no case sees another's
// files. The other tests load by hand where they need the exact error list, a load without errors,
// a reload or the game binary.
class Target : public vk::Behaviour {
public:
    // The fields differ in what they accept: speed declares no range, so only a number beyond a
    // float is refused (1e39), lives takes 0 to 9, and delay must be above 0. The defaults keep to
    // those ranges.
    float speed = 0.0f;
    std::int32_t lives = 3;
    float delay = 1.0f;
    vk::ObjectRef pal;
    // The names given here are the keys a scene writes under "fields" and the end of the place in
    // an error, as in /objects/0/behaviours/0/fields/lives. Renaming one breaks the expected
    // texts. pal names another object, which the load must find; the reload test depends on that.
    void fields(vk::FieldVisitor& v) override {
        v("pal", pal);
        v("speed", speed);
        v("lives", lives, vk::between(0, 9));
        v("delay", delay, vk::positive);
    }
    // The bodies are empty because these tests check only names and arguments. The signatures do
    // matter: Ping has no parameter, so a binding that gives it an argument is refused.
    void Ping() {}
    void Pick(std::int32_t) {}
    void Grow(std::int32_t) {}
};

// The ranges are chosen for the binding cases. Pick takes 0 to 4, so a binding without an "arg"
// loads, while Grow starts at 1 and must be given one. Error texts list the methods sorted by name
// (Grow, Pick, Ping), not in the order written here.
vk::BehaviourRegistry makeRegistry() {
    vk::BehaviourRegistry r;
    r.add<Target>("Target", {{"Ping", vk::method<&Target::Ping>()},
                             {"Pick", vk::method<&Target::Pick>(0, 4)},
                             {"Grow", vk::method<&Target::Grow>(1, 5)}});
    return r;
}

// A sheet with a repeating 2 x 2 tile, a plain picture and an animation set that calls Ping.
void writeArt(const testing_support::TempAssets& files) {
    // repeat is a switch that holds for the frames after it, so tile repeats and dot does not. The
    // image cases need one of each.
    files.write("sprites/art.sheet",
                "color a #ffffff\nppu 2\nrepeat on\nframe tile\naa\naa\nrepeat off\nframe dot\na\n");
    // An object that plays this set needs a behaviour with a Ping method, or the load reports the
    // event. With no object playing it the set loads without an error, which lets tests that count
    // errors use this art.
    files.write("anims/blink.json",
                R"({"states": {"on": {"frames": ["dot", "dot"], "fps": 5, "loop": true,
                     "events": [{"frame": 1, "method": "Ping"}]}}})");
}

// Takes the objects as JSON text separated by commas, without the outer brackets. An object's
// position in that text, counted from 0, is the number in /objects/N of an error's place.
std::string scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// The one object of the case, with a Target that answers every method.
std::string target(const std::string& name, const std::string& more = "") {
    // `more` is raw JSON fields with no leading comma; the comma is added only when there is
    // something to follow it, since a trailing one would be malformed. It must not hold "name" or
    // "behaviours" again, because a key given twice is an error of its own.
    return R"({"name": ")" + name + R"(", "behaviours": [{"type": "Target"}])" +
           (more.empty() ? "" : ", " + more) + "}";
}

// One row of a fault table: a file to write and the error it must cause. Since `expected` is only
// the start of the text, a row may stop before the end of a long message.
struct Fault {
    // Becomes part of the gtest name through caseName, so it must be made of letters and digits
    // and be unique within its table.
    const char* name;
    std::string file;  // relative to the assets folder
    std::string text;
    std::string expected;  // the start of the error line after the file name
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the same namespace as Fault. Without it gtest would fall back to dumping the bytes of the
// struct.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

// Gives the last part of a test's full name, as in
// Loader/NumberFaults.AreAssetErrorsAtTheirPlace/RadiusZero, where gtest would otherwise use the
// row's index.
std::string caseName(const testing::TestParamInfo<Fault>& info) {
    return info.param.name;
}

// Loads the case's folder: the load must fail and one error must start with the file and place.
void expectFault(const Fault& c) {
    testing_support::TempAssets files;
    writeArt(files);
    // A folder with no scene is refused for that alone, so a case about another file gets a valid
    // main scene. Its object is called keeper because the TemplateButtonMethod row binds to that
    // name.
    if (c.file != "scenes/main.json") files.write("scenes/main.json", scene(target("keeper")));
    // This comes after writeArt so that a row for anims/blink.json replaces the set written there.
    files.write(c.file, c.text);
    vk::BehaviourRegistry registry = makeRegistry();
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    EXPECT_FALSE(assets.load(files.path(), registry, errors));
    const std::string want = files.file(c.file) + ":" + c.expected;
    std::string all;
    bool found = false;
    for (const auto& e : errors) {
        const std::string line = e.describe();
        // rfind with position 0 can match only at the start of the line. One matching error is
        // enough; others may stand beside it, and the failure message lists them all.
        found = found || line.rfind(want, 0) == 0;
        // This holds for every error of the load, not just the wanted one: a message must never
        // spread over several lines, whatever text from the file it quotes.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        all += "\n  " + line;
    }
    EXPECT_TRUE(found) << "want: " << want << "\ngot:" << all;
}

// ---- numbers ----------------------------------------------------------------------------------

class NumberFaults : public testing::TestWithParam<Fault> {};

// A place goes down to the element at fault: the size [1, 0] is reported at size/1. A rect is
// judged as a whole, so its error stops at image/rect.
TEST_P(NumberFaults, AreAssetErrorsAtTheirPlace) {
    expectFault(GetParam());
}

// Puts the field under test into an object x that also has a Target, so the place of the fault
// starts with /objects/0 and a button in it can bind to x.
std::string withVarkun(const std::string& more) {
    return scene(target("x", more));
}

INSTANTIATE_TEST_SUITE_P(
    Loader, NumberFaults,
    testing::Values(
        Fault{"PositionBeyondFloat", "scenes/main.json", withVarkun(R"("position": [1e39, 0])"),
              "/objects/0/position/0: expected a number -10000 to 10000, got 1e+39 (beyond the range of a "
              "float)"},
        Fault{"RotationBeyondFloat", "scenes/main.json", withVarkun(R"("rotation": -1e39)"),
              "/objects/0/rotation: expected a number (degrees), got -1e+39 (beyond the range of a float)"},
        Fault{"ColliderOffsetFarAway", "scenes/main.json",
              withVarkun(R"("colliders": [{"shape": "box", "offset": [0, 1e6]}])"),
              "/objects/0/colliders/0/offset/1: expected a number -1000 to 1000, got 1000000.0"},
        Fault{"ColliderSizeZero", "scenes/main.json", withVarkun(R"("colliders": [{"size": [1, 0]}])"),
              "/objects/0/colliders/0/size/1: expected a number 0.01 to 1000, got 0"},
        Fault{"RadiusZero", "scenes/main.json",
              withVarkun(R"("colliders": [{"shape": "circle", "radius": 0}])"),
              "/objects/0/colliders/0/radius: expected a number 0.01 to 1000, got 0"},
        Fault{"NegativeFriction", "scenes/main.json", withVarkun(R"("colliders": [{"friction": -0.5}])"),
              "/objects/0/colliders/0/friction: expected a number 0 to 100, got -0.5"},
        Fault{"NegativeRestitution", "scenes/main.json", withVarkun(R"("colliders": [{"restitution": -1}])"),
              "/objects/0/colliders/0/restitution: expected a number 0 to 10, got -1"},
        Fault{"NegativeLinearDrag", "scenes/main.json", withVarkun(R"("body": {"linearDrag": -1})"),
              "/objects/0/body/linearDrag: expected a number 0 to 1000, got -1"},
        Fault{"NegativeMass", "scenes/main.json", withVarkun(R"("body": {"mass": -2})"),
              "/objects/0/body/mass: expected a number 0 to 1000, got -2"},
        Fault{"GravityScaleBeyondFloat", "scenes/main.json", withVarkun(R"("body": {"gravityScale": 1e39})"),
              "/objects/0/body/gravityScale: expected a number -100 to 100, got 1e+39"},
        Fault{"VolumeAboveOne", "scenes/main.json", withVarkun(R"("sound": {"volume": 2})"),
              "/objects/0/sound/volume: expected a number 0 to 1, got 2"},
        Fault{"TintAboveOne", "scenes/main.json", withVarkun(R"("sprite": {"tint": [1, 2, 1]})"),
              "/objects/0/sprite/tint/1: expected a number 0 to 1, got 2"},
        Fault{"SpriteOrderBeyond32Bits", "scenes/main.json", withVarkun(R"("sprite": {"order": 2147483648})"),
              "/objects/0/sprite/order: expected a 32-bit integer, got 2147483648"},
        Fault{"SpriteScaleBeyondFloat", "scenes/main.json", withVarkun(R"("sprite": {"scale": [1, 1e39]})"),
              "/objects/0/sprite/scale/1: expected a number -1000 to 1000, got 1e+39"},
        Fault{"TextSizeZero", "scenes/main.json", withVarkun(R"("text": {"size": 0})"),
              "/objects/0/text/size: expected a number above 0 and at most 1000, got 0"},
        Fault{"NegativeTextWrap", "scenes/main.json", withVarkun(R"("text": {"wrap": -3})"),
              "/objects/0/text/wrap: expected a number 0 to 10000, got -3"},
        Fault{"ImageSizeNegative", "scenes/main.json", withVarkun(R"("image": {"size": [-1, 1]})"),
              "/objects/0/image/size/0: expected a number above 0 and at most 10000, got -1"},
        Fault{"ImageRectOfNoWidth", "scenes/main.json",
              withVarkun(R"("image": {"picture": "tile", "rect": [0, 0, 0, 1]})"),
              "/objects/0/image/rect: expected [x, y, width, height] with width and height above 0"},
        Fault{"ButtonSizeZero", "scenes/main.json", withVarkun(R"("button": {"size": [0, 1]})"),
              "/objects/0/button/size/0: expected a number 0.01 to 1000, got 0"},
        Fault{"ButtonArgBeyond32Bits", "scenes/main.json",
              withVarkun(R"("button": {"onPress": [{"object": "x", "method": "Pick", "arg": 4294967296}]})"),
              "/objects/0/button/onPress/0/arg: expected a 32-bit integer, got 4294967296"},
        Fault{"BehaviourFloatBeyondFloat", "scenes/main.json",
              scene(R"({"name": "x", "behaviours": [{"type": "Target", "fields": {"speed": 1e39}}]})"),
              "/objects/0/behaviours/0/fields/speed: expected a number, got 1e+39"},
        Fault{"BehaviourDeclaredIntRange", "scenes/main.json",
              scene(R"({"name": "x", "behaviours": [{"type": "Target", "fields": {"lives": 10}}]})"),
              "/objects/0/behaviours/0/fields/lives: expected an integer 0 to 9, got 10"},
        Fault{"BehaviourDeclaredPositive", "scenes/main.json",
              scene(R"({"name": "x", "behaviours": [{"type": "Target", "fields": {"delay": 0}}]})"),
              "/objects/0/behaviours/0/fields/delay: expected a number above 0, got 0"},
        Fault{"TemplateNumbersToo", "templates/t.json", R"({"body": {"linearDrag": -0.1}})",
              "/body/linearDrag: expected a number 0 to 1000, got -0.1"},
        // Finite, but past anything the value can mean: the world, a body, a force.
        Fault{"PositionOutsideTheWorld", "scenes/main.json", withVarkun(R"("position": [0, 1e30])"),
              "/objects/0/position/1: expected a number -10000 to 10000, got 1e+30"},
        Fault{"ColliderOfAMillion", "scenes/main.json", withVarkun(R"("colliders": [{"size": [1e6, 1]}])"),
              "/objects/0/colliders/0/size/0: expected a number 0.01 to 1000, got 1000000.0"},
        Fault{"ColliderFinerThanAHundredth", "scenes/main.json",
              withVarkun(R"("colliders": [{"shape": "circle", "radius": 1e-7}])"),
              "/objects/0/colliders/0/radius: expected a number 0.01 to 1000, got 1e-07"},
        Fault{"MassOfTwoToThe31", "scenes/main.json", withVarkun(R"("body": {"mass": 2147483648})"),
              "/objects/0/body/mass: expected a number 0 to 1000, got 2147483648"},
        Fault{"FrictionOfTwoToThe31", "scenes/main.json",
              withVarkun(R"("colliders": [{"friction": 2147483648}])"),
              "/objects/0/colliders/0/friction: expected a number 0 to 100, got 2147483648"},
        Fault{"GravityScaleOfNineQuintillion", "scenes/main.json",
              withVarkun(R"("body": {"gravityScale": 9.2e18})"),
              "/objects/0/body/gravityScale: expected a number -100 to 100, got 9.2e+18"},
        Fault{"SpriteScaleOf1e20", "scenes/main.json", withVarkun(R"("sprite": {"scale": [1e20, 1]})"),
              "/objects/0/sprite/scale/0: expected a number -1000 to 1000, got 1e+20"},
        Fault{"ImageSizeOf1e20", "scenes/main.json", withVarkun(R"("image": {"size": [1, 1e20]})"),
              "/objects/0/image/size/1: expected a number above 0 and at most 10000, got 1e+20"},
        Fault{"TextSizeOf1e20", "scenes/main.json", withVarkun(R"("text": {"size": 1e20})"),
              "/objects/0/text/size: expected a number above 0 and at most 1000, got 1e+20"}),
    caseName);

// The repeat rectangle of a repeating picture: a frame's worth of copies, no more.
class ImageCopies : public testing::TestWithParam<Fault> {};

TEST_P(ImageCopies, BeyondAScreenfulAreAssetErrors) {
    expectFault(GetParam());
}

// Three ways to ask for too many copies: 1e8 in a row, 500 squeezed into a picture one unit wide,
// and 1e4 by 1e4, which makes 1e8 although each copy is still 10 units wide. The size of 1e5 in
// the last row is also above the limit of 10000 for an image, so that load can give a second
// error; expectFault needs only the one named.
INSTANTIATE_TEST_SUITE_P(
    Loader, ImageCopies,
    testing::Values(
        Fault{"HundredMillionAcross", "scenes/main.json",
              withVarkun(R"("image": {"picture": "tile", "size": [40, 1], "rect": [0, 0, 1e8, 1]})"),
              "/objects/0/image/rect: expected a rectangle that tiles \"tile\" at most a screenful"},
        Fault{"SmallerThanAPixel", "scenes/main.json",
              withVarkun(R"("image": {"picture": "tile", "size": [1, 1], "rect": [0, 0, 500, 1]})"),
              "/objects/0/image/rect: expected a rectangle that tiles \"tile\" at most a screenful"},
        Fault{"MoreThanTheScreenHasPixels", "scenes/main.json",
              withVarkun(R"("image": {"picture": "tile", "size": [1e5, 1e5], "rect": [0, 0, 1e4, 1e4]})"),
              "/objects/0/image/rect: expected a rectangle that tiles \"tile\" at most a screenful"}),
    caseName);

// The accepted side of the same rule. As a plain TEST it runs under ImageCopies, while the table
// above runs under Loader/ImageCopies, so a filter of ImageCopies.* picks this test alone.
TEST(ImageCopies, AGroundStripAndAPictureThatDoesNotRepeatLoad) {
    testing_support::TempAssets files;
    writeArt(files);
    // 42 copies across a strip wider than the view, and a plain picture seen through a huge rect
    // (drawn once, clamped to the picture).
    files.write(
        "scenes/main.json",
        scene(
            R"({"name": "ground", "image": {"picture": "tile", "size": [42, 1.25], "rect": [0, -0.25, 42, 1.25]}},
                         {"name": "dot", "image": {"picture": "dot", "size": [1, 1], "rect": [0, 0, 1e8, 1e8]}})"));
    vk::BehaviourRegistry registry = makeRegistry();
    vk::Assets assets;
    auto errors = files.load(assets, registry);
    // gtest evaluates the streamed part only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- JSON text --------------------------------------------------------------------------------

std::string nested(int depth) {
    // nested(2) gives "[[]]". The brackets balance at any depth, so on its own the text has no
    // fault except how deep it goes.
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

class JsonFaults : public testing::TestWithParam<Fault> {};

// These faults stop the parser before there is a tree to point into, so the place is a line number
// and not a path.
TEST_P(JsonFaults, AreAssetErrorsWithTheLine) {
    expectFault(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Loader, JsonFaults,
    testing::Values(Fault{"NumberBeyondDouble", "scenes/main.json",
                          "{\"objects\": [\n{\"name\": \"x\",\n \"position\": [1e400, 0]}]}",
                          "line 3: expected a number within the range of a double"},
                    Fault{"NegativeNumberBeyondDouble", "templates/t.json", "{\n\"rotation\": -1e400}",
                          "line 2: expected a number within the range of a double"},
                    Fault{"TenThousandLevels", "scenes/main.json", "{\"objects\": [\n" + nested(10000) + "]}",
                          "line 2: expected JSON nested at most 64 levels deep"},
                    Fault{"AMillionLevelsInATemplate", "templates/t.json", nested(1000000),
                          "line 1: expected JSON nested at most 64 levels deep"},
                    Fault{"AnimSetNumberBeyondDouble", "anims/blink.json",
                          "{\"states\": {\"on\": {\"frames\": [\"dot\"],\n \"fps\": 1e999}}}",
                          "line 2: expected a number within the range of a double"},
                    Fault{"AnimSetTooDeep", "anims/blink.json", nested(100000),
                          "line 1: expected JSON nested at most 64 levels deep"},
                    Fault{"SyntaxStillNamesItsLine", "scenes/main.json", "{\"objects\": [\n\n{\"name\": }]}",
                          "line 3: malformed JSON"}),
    caseName);

TEST(JsonText, DepthIsCountedOutsideStringsUpToTheLimit) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // The limit itself is allowed and one more is not. The third text is a single array around one
    // string, so its depth is 1 despite the 500 brackets inside. The escaped quote in that string
    // matters: a count that took it for the end of the string would go on to count the braces
    // after it.
    const std::vector<Case> cases = {
        {"at the limit", nested(vk::kMaxJsonDepth), true},
        {"one past the limit", nested(vk::kMaxJsonDepth + 1), false},
        {"brackets in a string", "[\"" + std::string(500, '[') + "\\\"{{{\"]", true},
        {"empty text", "", false},
    };
    for (const auto& c : cases) {
        nlohmann::json out;
        std::vector<vk::AssetError> errors;
        EXPECT_EQ(vk::parseJsonText(c.text, "f.json", out, errors), c.ok) << c.name;
        // The result and the error list must agree: a refusal always leaves an error, and a
        // success leaves none.
        EXPECT_EQ(errors.empty(), c.ok) << c.name;
        for (const auto& e : errors) EXPECT_EQ(e.file, "f.json") << c.name;
    }
}

// ---- names ------------------------------------------------------------------------------------

class NameFaults : public testing::TestWithParam<Fault> {};

TEST_P(NameFaults, AreAssetErrorsAtTheirPlace) {
    expectFault(GetParam());
}

// Takes the bindings as JSON objects separated by commas and gives back a field for target or
// withVarkun. A binding's position, counted from 0, is the number after onPress in an error's
// place.
std::string button(const std::string& bindings) {
    return R"("button": {"onPress": [)" + bindings + "]}";
}

// A binding finds its object by name, so x may call a method on bare, and the methods looked at
// are those of the object called. A wrong argument is reported at /arg, but a missing one at the
// binding itself, as there is no value to point to. Ping refuses even 0: what counts is that an
// "arg" is there at all. The ranges quoted are those given in makeRegistry.
INSTANTIATE_TEST_SUITE_P(
    Loader, NameFaults,
    testing::Values(
        Fault{
            "MisspeltButtonMethod", "scenes/main.json",
            scene(target("x", button(R"({"object": "x", "method": "Pnig"})"))),
            "/objects/0/button/onPress/0/method: no method \"Pnig\" on the behaviours of \"x\" (known: Grow, "
            "Pick, Ping)"},
        Fault{"ButtonMethodOnAnObjectWithoutBehaviours", "scenes/main.json",
              scene(target("x", button(R"({"object": "bare", "method": "Ping"})")) + R"(, {"name": "bare"})"),
              "/objects/0/button/onPress/0/method: no method \"Ping\" on the behaviours of \"bare\" (it has "
              "none)"},
        Fault{"ArgAboveItsRange", "scenes/main.json",
              scene(target("x", button(R"({"object": "x", "method": "Pick", "arg": 99})"))),
              "/objects/0/button/onPress/0/arg: expected an \"arg\" of 0 to 4 for \"Pick\", got 99"},
        Fault{"ArgBelowItsRange", "scenes/main.json",
              scene(target("x", button(R"({"object": "x", "method": "Pick", "arg": -1})"))),
              "/objects/0/button/onPress/0/arg: expected an \"arg\" of 0 to 4 for \"Pick\", got -1"},
        Fault{"ArgMissingWhereZeroIsRefused", "scenes/main.json",
              scene(target("x", button(R"({"object": "x", "method": "Grow"})"))),
              "/objects/0/button/onPress/0: expected an \"arg\" of 1 to 5 for \"Grow\", got none"},
        Fault{"ArgForAMethodTakingNone", "scenes/main.json",
              scene(target("x", button(R"({"object": "x", "method": "Ping", "arg": 0})"))),
              "/objects/0/button/onPress/0/arg: \"Ping\" takes no argument: expected no \"arg\""},
        Fault{"TemplateButtonMethod", "templates/t.json",
              R"({"button": {"onPress": [{"object": "keeper", "method": "Nope"}]}})",
              "/button/onPress/0/method: no method \"Nope\" on the behaviours of \"keeper\""},
        // The message names the missing file from the name itself, which may hold a '*'.
        Fault{"MissingClipWhoseNameHoldsAStar", "scenes/main.json",
              R"({"objects": [{"name": "a", "sound": {"clip": "*"}}]})",
              "/objects/0/sound/clip: no sound clip \"*\" (assets/sounds/*.sfx or .song)"}),
    caseName);

TEST(NameFaults, AnimEventNamesTheObjectThatPlaysTheSet) {
    testing_support::TempAssets files;
    writeArt(files);
    // Both objects play blink, whose event calls Ping, but only good has a behaviour to answer it.
    files.write("scenes/main.json",
                scene(R"({"name": "lamp", "sprite": {"picture": "dot"}, "animator": {"set": "blink"}},
                         {"name": "good", "sprite": {"picture": "dot"}, "animator": {"set": "blink"},
                          "behaviours": [{"type": "Target"}]})"));
    vk::BehaviourRegistry registry = makeRegistry();
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    EXPECT_FALSE(assets.load(files.path(), registry, errors));
    ASSERT_EQ(errors.size(), 1u);  // the object with a Target plays it well
    // The whole text is compared because it has to name two files: the set that holds the event,
    // and the scene with the object that cannot answer it. The set alone would not say which of
    // its players is at fault.
    EXPECT_EQ(errors[0].describe(),
              files.file("anims/blink.json") +
                  ":/states/on/events/0/method: no method \"Ping\" on the behaviours of "
                  "\"lamp\" (" +
                  files.file("scenes/main.json") + ":/objects/0), which plays this set (it has none)");
}

TEST(NameFaults, GoodBindingsAndEventsLoad) {
    testing_support::TempAssets files;
    writeArt(files);
    // 5 is the top of Grow's range, and the 4 bound below is the top of Pick's, so both limits are
    // shown to be allowed. The template's button finds keeper in the main scene.
    files.write("templates/t.json",
                R"({"button": {"onPress": [{"object": "keeper", "method": "Grow", "arg": 5}]}})");
    files.write("scenes/main.json",
                scene(target("keeper", R"("sprite": {"picture": "dot"}, "animator": {"set": "blink"}, )" +
                                           button(R"({"object": "keeper", "method": "Pick", "arg": 4},
                                                     {"object": "keeper", "method": "Pick"},
                                                     {"object": "keeper", "method": "Ping"})"))));
    vk::BehaviourRegistry registry = makeRegistry();
    vk::Assets assets;
    auto errors = files.load(assets, registry);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(NameFaults, TheGameDeclaresTheSkinsSelectSkinTakes) {
    // 0 and 4 are the ends of the range, -1 and 5 the first values outside it, and 99 one far
    // beyond. The range comes from the game's own registration, so changing it there must change
    // this test too.
    for (int skin : {-1, 0, 4, 5, 99}) {
        testing_support::TempAssets files;
        files.write("scenes/main.json",
                    scene(R"({"name": "GlobalInfo", "behaviours": [{"type": "GlobalInfoController"}]},
                             {"name": "pick", "button": {"onPress": [{"object": "GlobalInfo", "method": "SelectSkin",
                              "arg": )" +
                          std::to_string(skin) + "}]}}"));
        vk::BehaviourRegistry registry;
        varkun::registerGameBehaviours(registry);
        vk::Assets assets;
        auto errors = files.load(assets, registry);
        if (skin >= 0 && skin <= 4) {
            EXPECT_TRUE(errors.empty()) << skin << ": " << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u) << skin;
            // The button is on the second object, hence /objects/1. GlobalInfo comes first only to
            // give the binding something to call.
            EXPECT_EQ(errors[0], files.file("scenes/main.json") +
                                     ":/objects/1/button/onPress/0/arg: expected an \"arg\" of 0 to 4 for "
                                     "\"SelectSkin\", got " +
                                     std::to_string(skin));
        }
    }
}

// ---- registration -----------------------------------------------------------------------------

TEST(Registration, ADuplicateBehaviourNameFailsTheLoadNamingBothPlaces) {
    vk::BehaviourRegistry registry = makeRegistry();
    // The registration must stay on the line right below this one: the registry notes where add
    // was called, and the error is compared with this number. A line put between the two, or a
    // call wrapped onto more lines, can break the test.
    const int line = __LINE__ + 1;
    registry.add<Target>("Target", {{"Other", vk::method<&Target::Ping>()}});
    // Registering a name twice does not stop the program at that point. The registry keeps the
    // problem, and the next load reports it.
    ASSERT_EQ(registry.problems().size(), 1u);
    // The first entry stays.
    EXPECT_NE(registry.find("Target")->findMethod("Ping"), nullptr);
    EXPECT_EQ(registry.find("Target")->findMethod("Other"), nullptr);

    testing_support::TempAssets files;
    files.write("scenes/main.json", scene(target("x")));
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    // Nothing is wrong with this folder: the load fails only because of what the registry noted.
    EXPECT_FALSE(assets.load(files.path(), registry, errors));
    ASSERT_EQ(errors.size(), 1u);
    // Here the file is this source file and not an asset, since the mistake is in the code that
    // registers.
    EXPECT_EQ(errors[0].file, __FILE__);
    EXPECT_EQ(errors[0].place, "line " + std::to_string(line));
    // The text is checked only up to "first at", because a line inside makeRegistry follows, which
    // moves with any edit above it.
    EXPECT_NE(errors[0].message.find("behaviour \"Target\" is registered twice (first at "),
              std::string::npos)
        << errors[0].message;
}

TEST(Registration, MethodsKnowTheArgumentTheyTake) {
    const vk::Method none = vk::method<&Target::Ping>();
    const vk::Method pick = vk::method<&Target::Pick>(0, 4);
    EXPECT_FALSE(none.takesArg);
    // A method without a parameter accepts no value, not even 0, which is why "arg": 0 on Ping is
    // refused among the name faults.
    EXPECT_FALSE(none.accepts(0));
    EXPECT_TRUE(pick.accepts(0));
    // Both ends of the range belong to it: 0 and 4 pass, -1 and 5 do not.
    EXPECT_TRUE(pick.accepts(4));
    EXPECT_FALSE(pick.accepts(5));
    EXPECT_FALSE(pick.accepts(-1));
}

// ---- folders ----------------------------------------------------------------------------------

TEST(Folders, WithoutScenesTheyAreRefused) {
    struct Case {
        const char* name;
        bool scenesFolder;
    };
    for (Case c : {Case{"empty scenes folder", true}, Case{"no scenes folder", false}}) {
        testing_support::TempAssets files;
        writeArt(files);
        // TempAssets makes the scenes folder in its constructor, so the case without one has to
        // remove it again.
        if (!c.scenesFolder) std::filesystem::remove_all(files.file("scenes"));
        vk::BehaviourRegistry registry = makeRegistry();
        vk::Assets assets;
        std::vector<vk::AssetError> errors;
        EXPECT_FALSE(assets.load(files.path(), registry, errors)) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // The fault belongs to the folder as a whole, so its path stands where a file name would,
        // with no place after it. An empty scenes folder and a missing one give the same text.
        EXPECT_EQ(errors[0].describe(),
                  files.path() + ": no scenes: expected at least one scenes/NAME.json in the assets folder")
            << c.name;
    }
}

TEST(Folders, CheckAssetsPassesTheGameAndRefusesWhatCannotRun) {
    testing_support::TempAssets deep;
    deep.write("scenes/main.json", "{\"objects\": " + nested(1000000) + "}");
    testing_support::TempAssets huge;
    huge.write("scenes/main.json", "{\"objects\": [{\"name\": \"x\", \"position\": [1e400, 0]}]}");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    // The output has to contain `says`, so that a 2 given for some other reason does not pass. The
    // last row starts a run instead of a check and must end with the same code, before it plays
    // its one frame.
    const std::vector<Case> cases = {
        {"the game's own assets", {"--check-assets"}, 0, "assets ok"},
        {"the repository root", {"--check-assets", "--assets", VARKUN_SOURCE_DIR}, 2, ": no scenes"},
        {"a million levels",
         {"--check-assets", "--assets", deep.path()},
         2,
         deep.file("scenes/main.json") + ":line 1: expected JSON nested at most 64 levels deep"},
        {"a number beyond double",
         {"--check-assets", "--assets", huge.path()},
         2,
         huge.file("scenes/main.json") + ":line 1: expected a number within the range of a double"},
        {"a start on a broken folder",
         {"--headless", "--assets", huge.path(), "--frames", "1"},
         2,
         "expected a number within the range of a double"},
    };
    for (const auto& c : cases) {
        std::string log;
        // runVarkun also collects what goes to stderr. A process ended by a signal gives -1 or a
        // shell code above 128, so a crash cannot pass for the 2 of a refusal.
        EXPECT_EQ(testing_support::runVarkun(c.args, log), c.code) << c.name << ": " << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.name << ": " << log;
    }
}

// ---- duplicate keys ---------------------------------------------------------------------------

class DuplicateKeys : public testing::TestWithParam<Fault> {};

TEST_P(DuplicateKeys, AreAssetErrorsAtTheSecondKey) {
    expectFault(GetParam());
}

// A repeated key is still valid syntax, so the error gives the path of the key and not a line,
// unlike the JSON faults. The fault is reported whatever the values are, and also where the key is
// a name chosen in the file, such as the state "on".
INSTANTIATE_TEST_SUITE_P(
    Loader, DuplicateKeys,
    testing::Values(
        // The last would win: a collider forty times the size it says first.
        Fault{"ColliderRadiusTwice", "scenes/main.json",
              withVarkun(R"("colliders": [{"shape": "circle", "radius": 0.75, "radius": 40}])"),
              "/objects/0/colliders/0/radius: the key \"radius\" is given twice in one object"},
        // A second empty sprite would blank the first.
        Fault{"SpriteTwice", "scenes/main.json",
              scene(R"({"name": "a"}, {"name": "b", "sprite": {"picture": "dot"}, "sprite": {}})"),
              "/objects/1/sprite: the key \"sprite\" is given twice in one object"},
        Fault{"InATemplate", "templates/t.json", R"({"body": {"mass": 1, "mass": 2}})",
              "/body/mass: the key \"mass\" is given twice in one object"},
        Fault{"InAnAnimationSet", "anims/blink.json",
              R"({"states": {"on": {"frames": ["dot"], "fps": 5}, "on": {"frames": ["dot"], "fps": 9}}})",
              "/states/on: the key \"on\" is given twice in one object"}),
    caseName);

// Keys are compared within one object only. Here k appears four times, each time in an object of
// its own.
TEST(DuplicateKeys, TheSameKeyInSiblingObjectsIsFine) {
    nlohmann::json out;
    std::vector<vk::AssetError> errors;
    EXPECT_TRUE(vk::parseJsonText(R"({"a": {"k": 1}, "b": {"k": 2}, "c": [{"k": 1}, {"k": 2}]})", "f.json",
                                  out, errors));
    EXPECT_TRUE(errors.empty());
    // Checks the parsed tree as well, so the search for duplicates must not drop or mix up values.
    EXPECT_EQ(out["c"][1]["k"], 2);
}

// ---- scene references -------------------------------------------------------------------------

// A folder of the game's behaviours with scenes of nothing but what each case names.
std::vector<std::string> loadGameScenes(const testing_support::TempAssets& files) {
    // The game's registry is needed here instead of makeRegistry, since the scenes a behaviour
    // loads are tied to the game's behaviours.
    vk::BehaviourRegistry registry;
    varkun::registerGameBehaviours(registry);
    vk::Assets assets;
    return files.load(assets, registry);
}

TEST(SceneReferences, EveryScenesTheCodeLoadsMustBeThere) {
    struct Case {
        const char* name;
        std::vector<std::string> scenes;  // present besides main
        std::string behaviour;
        std::vector<std::string> missing;
    };
    // `missing` is in the order in which the errors must come. With personaje and kreditos
    // present, GameController still lacks vorla, estadisticas and Secreto, so that row expects
    // three errors, all at the same behaviour in main.
    const std::vector<Case> cases = {
        {"the intro without the run", {}, "introScript", {"juego"}},
        {"a menu's way back without the run", {}, "ValuesController", {"juego"}},
        {"the title without its screens",
         {"personaje", "kreditos"},
         "GameController",
         {"vorla", "estadisticas", "Secreto"}},
        {"the title with all of them",
         {"personaje", "vorla", "estadisticas", "kreditos", "Secreto"},
         "GameController",
         {}},
    };
    for (const auto& c : cases) {
        testing_support::TempAssets files;
        // These scenes hold a bare object without behaviours, so they ask for no further scenes
        // and add no errors of their own.
        for (const auto& s : c.scenes) files.write("scenes/" + s + ".json", scene(R"({"name": "x"})"));
        files.write("scenes/main.json",
                    scene(R"({"name": "x", "behaviours": [{"type": ")" + c.behaviour + R"("}]})"));
        const auto errors = loadGameScenes(files);
        // A load that wrongly gives no errors fails here as well, so the message must check for an
        // empty list before it takes the first one.
        ASSERT_EQ(errors.size(), c.missing.size())
            << c.name << ": " << (errors.empty() ? "" : errors.front());
        for (std::size_t i = 0; i < c.missing.size(); ++i)
            EXPECT_EQ(errors[i], files.file("scenes/main.json") +
                                     ":/objects/0/behaviours/0/type: " + c.behaviour + " loads the scene \"" +
                                     c.missing[i] + "\": no assets/scenes/" + c.missing[i] + ".json")
                << c.name;
    }
}

TEST(SceneReferences, AFieldNamingASceneIsCheckedLikeATemplate) {
    testing_support::TempAssets files;
    // The first object names a scene that does not exist. The second uses the same field for main,
    // which does, so exactly one error must come, and it belongs to the first.
    files.write("scenes/main.json", scene(R"({"name": "x", "behaviours": [{"type": "confirmReset",
                                               "fields": {"reopen": "estadistica"}}]},
                                             {"name": "y", "behaviours": [{"type": "confirmReset",
                                               "fields": {"reopen": "main"}}]})"));
    const auto errors = loadGameScenes(files);
    ASSERT_EQ(errors.size(), 1u) << errors.front();
    EXPECT_EQ(errors[0],
              files.file("scenes/main.json") +
                  ":/objects/0/behaviours/0/fields/reopen: no scene \"estadistica\" (assets/scenes/"
                  "estadistica.json)");
}

// ---- bounds -----------------------------------------------------------------------------------

std::string repeated(const std::string& item, int n) {
    // The separator goes before every item but the first: repeated("x", 3) gives "x, x, x", and 0
    // gives an empty text.
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + item;
    return out;
}

class Bounds : public testing::TestWithParam<Fault> {};

TEST_P(Bounds, AreAssetErrorsAtTheirPlace) {
    expectFault(GetParam());
}

// Each row is one past its limit: 1001 against 1000 objects, 65 against 64 colliders or
// behaviours. The place is the list and not the item that went over.
INSTANTIATE_TEST_SUITE_P(
    Loader, Bounds,
    testing::Values(Fault{"ThousandAndOneObjects", "scenes/main.json",
                          scene(repeated(R"({"name": "x"})", 1001)),
                          "/objects: expected at most 1000 objects in a scene, got 1001"},
                    Fault{"SixtyFiveColliders", "templates/t.json",
                          R"({"colliders": [)" + repeated(R"({"shape": "box"})", 65) + "]}",
                          "/colliders: expected at most 64 colliders, got 65"},
                    Fault{"SixtyFiveBehaviours", "templates/t.json",
                          R"({"behaviours": [)" + repeated(R"({"type": "Target"})", 65) + "]}",
                          "/behaviours: expected at most 64 behaviours, got 65"}),
    caseName);

// Exactly the limit must load. All the objects share the name x, so this also shows that names in
// a scene need not be unique.
TEST(Bounds, AThousandObjectsLoad) {
    testing_support::TempAssets files;
    files.write("scenes/main.json", scene(repeated(R"({"name": "x"})", 1000)));
    vk::BehaviourRegistry registry = makeRegistry();
    vk::Assets assets;
    const auto errors = files.load(assets, registry);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A file past the bound is refused by its size, before a byte of it is read.
TEST(Bounds, AFileLargerThanSixteenMegabytesIsNotRead) {
    // One file of each kind, so the limit is seen to hold for every reader: scenes, sheets, sounds
    // and animation sets.
    for (const char* file : {"scenes/big.json", "sprites/big.sheet", "sounds/big.sfx", "anims/big.json"}) {
        testing_support::TempAssets files;
        files.write("scenes/main.json", scene(R"({"name": "x"})"));
        files.write(file, "");
        // 16 shifted left by 20 is 16777216, and one more makes the 16777217 bytes the message
        // quotes. resize_file needs a file that exists, hence the empty write before it.
        std::filesystem::resize_file(files.file(file), (16u << 20) + 1);  // sparse: nothing written
        vk::BehaviourRegistry registry = makeRegistry();
        vk::Assets assets;
        const auto errors = files.load(assets, registry);
        // The file is full of zero bytes, so reading it would add errors about its content. A
        // single error shows that the size check came first.
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_EQ(errors[0],
                  files.file(file) +
                      ": the file is 16777217 bytes: an asset file may be at most 16777216 bytes (16 MB)");
    }
}

// ---- messages ---------------------------------------------------------------------------------

TEST(Messages, ABrokenSheetSaysItsCauseOnceNotOncePerPictureItHeld) {
    testing_support::TempAssets files;
    writeArt(files);
    files.write("sprites/broken.sheet", "color a #fffff\nframe one\na\nframe two\na\nframe three\na\n");
    std::string objects;
    for (const char* p : {"one", "two", "three", "one"})
        objects += std::string(objects.empty() ? "" : ", ") + R"({"name": "x", "sprite": {"picture": ")" + p +
                   R"("}})";
    // A picture no sheet names is still reported.
    objects += R"(, {"name": "y", "image": {"picture": "four"}})";
    // The four sprites are objects 0 to 3, so the image with the unknown picture is at /objects/4.
    files.write("scenes/main.json", scene(objects));
    files.write("anims/uses.json", R"({"states": {"s": {"frames": ["two", "three"], "fps": 5}}})");
    vk::BehaviourRegistry registry = makeRegistry();
    vk::Assets assets;
    const auto errors = files.load(assets, registry);
    std::string all;
    for (const auto& e : errors) all += "\n  " + e;
    // Seven references are made in all: four by sprites, one by the image and two by the animation
    // set. Six of them lead to the broken sheet and must stay silent, which leaves the sheet's own
    // error and the one for "four".
    ASSERT_EQ(errors.size(), 2u) << all;
    EXPECT_EQ(errors[0].rfind(files.file("sprites/broken.sheet") + ":line 1: expected a colour", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[1],
              files.file("scenes/main.json") + ":/objects/4/image/picture: no picture \"four\" in any sheet");
}

TEST(Messages, AMegabyteNameIsCutToItsStartAndLength) {
    // 1048576 letters: far too long for a message, yet well under the size limit for a file, so
    // the load gets as far as quoting the name.
    const std::string name(1 << 20, 'k');
    struct Case {
        const char* name;
        std::string file, text;
    };
    // Each row takes the long name into a message by another way: a key the loader does not know,
    // a behaviour type, a picture and a key given twice.
    const std::vector<Case> cases = {
        {"unknown object field", "scenes/main.json", scene(R"({"name": "x", ")" + name + R"(": 1})")},
        {"unknown behaviour", "scenes/main.json",
         scene(R"({"name": "x", "behaviours": [{"type": ")" + name + R"("}]})")},
        {"missing picture", "scenes/main.json",
         scene(R"({"name": "x", "sprite": {"picture": ")" + name + R"("}})")},
        {"duplicate key", "templates/t.json", R"({")" + name + R"(": 1, ")" + name + R"(": 2})"},
    };
    for (const auto& c : cases) {
        testing_support::TempAssets files;
        writeArt(files);
        if (c.file != "scenes/main.json") files.write("scenes/main.json", scene(R"({"name": "x"})"));
        files.write(c.file, c.text);
        vk::BehaviourRegistry registry = makeRegistry();
        vk::Assets assets;
        const auto errors = files.load(assets, registry);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // The path is counted apart because its length depends on the temporary folder. 700 bytes
        // are left for the rest, while the uncut name alone would take over a million.
        EXPECT_LT(errors[0].size(), files.file(c.file).size() + 700) << c.name;
        // The cut name keeps its first 48 letters and then gives the full length in bytes.
        EXPECT_NE(errors[0].find(std::string(48, 'k') + "... (1048576 bytes)"), std::string::npos) << c.name;
    }
}

// ---- folders and files ------------------------------------------------------------------------

TEST(Folders, AFolderWhereAFileBelongsOrTheReverseIsAnError) {
    struct Case {
        const char* name;
        const char* folder;  // made a folder
        const char* file;    // made a file
        const char* place;
        const char* says;
    };
    // A row sets either `folder` or `file` and leaves the other null. The first four put a folder
    // where a file is expected, the last two a file where a folder is.
    const std::vector<Case> cases = {
        {"a scene that is a folder", "scenes/menu.json", nullptr, "scenes/menu.json",
         "expected a file, found a folder"},
        {"a sheet that is a folder", "sprites/more.sheet", nullptr, "sprites/more.sheet",
         "expected a file, found a folder"},
        {"a clip that is a folder", "sounds/hit.sfx", nullptr, "sounds/hit.sfx",
         "expected a file, found a folder"},
        {"the table that is a folder", "patterns/patterns.txt", nullptr, "patterns/patterns.txt",
         "expected a file, found a folder"},
        {"templates that is a file", nullptr, "templates", "templates", "expected a folder, found a file"},
        {"anims that is a file", nullptr, "anims", "anims", "expected a folder, found a file"},
    };
    for (const auto& c : cases) {
        testing_support::TempAssets files;
        files.write("scenes/main.json", scene(R"({"name": "x"})"));
        if (c.folder) std::filesystem::create_directories(files.file(c.folder));
        // TempAssets makes only the scenes folder, so the names templates and anims are still free
        // to become files here.
        if (c.file) files.write(c.file, "");
        vk::BehaviourRegistry registry;
        varkun::registerGameBehaviours(registry);
        vk::Assets assets;
        const auto errors = files.load(assets, registry);
        ASSERT_EQ(errors.size(), 1u) << c.name << ": " << (errors.empty() ? "" : errors.front());
        // The error names the path alone, with no line or place after it, since there is no
        // content to point into.
        EXPECT_EQ(errors[0], files.file(c.place) + ": " + c.says) << c.name;
    }
}

// ---- reloading --------------------------------------------------------------------------------

// A reload reads scenes and templates again over the media: what changed is seen, whatever a
// template's earlier check remembered.
TEST(Reload, SeesEveryChangeOfScenesAndTemplates) {
    testing_support::TempAssets files;
    // Only the first load reads this art. The last steps still need its dot picture, so a reload
    // has to keep it.
    writeArt(files);
    // The template names keeper, which is an object of the scene and not of the template. A change
    // to the scene alone can therefore make the template wrong, although its own text is the same
    // as before.
    const std::string palOf = R"({"behaviours": [{"type": "Target", "fields": {"pal": "keeper"}}]})";
    files.write("templates/t.json", palOf);
    files.write("scenes/main.json", scene(target("keeper")));
    vk::BehaviourRegistry registry = makeRegistry();
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    ASSERT_TRUE(assets.load(files.path(), registry, errors)) << errors.front().describe();
    struct Step {
        const char* name;
        const char* file;
        std::string text;
        std::vector<std::string> errors;  // none when the reload must succeed
    };
    const std::string lost =
        files.file("templates/t.json") + ":/behaviours/0/fields/pal: no object named \"keeper\"";
    const std::string misspelt =
        files.file("templates/t.json") + ":/behaviours/0/fields/pal: no object named \"kepper\"";
    // The steps build on each other, so their order matters. The misspelt template stays on disk
    // while u.json is added and mended, which is why its error is expected again in both of those
    // steps.
    const std::vector<Step> steps = {
        {"the object the template names goes", "scenes/main.json", scene(target("other")), {lost}},
        {"and comes back", "scenes/main.json", scene(target("keeper")), {}},
        // Same size, same second: the text is read again all the same.
        {"the template changes at once",
         "templates/t.json",
         R"({"behaviours": [{"type": "Target", "fields": {"pal": "kepper"}}]})",
         {misspelt}},
        {"a template is added",
         "templates/u.json",
         R"({"sprite": {"picture": "nowhere"}})",
         {misspelt,
          files.file("templates/u.json") + ":/sprite/picture: no picture \"nowhere\" in any sheet"}},
        {"the new one is mended", "templates/u.json", R"({"sprite": {"picture": "dot"}})", {misspelt}},
        {"and the first", "templates/t.json", palOf, {}},
    };
    for (const auto& step : steps) {
        files.write(step.file, step.text);
        // Cleared so that each step is compared only with what its own reload reports.
        errors.clear();
        EXPECT_EQ(assets.reloadObjects(registry, errors), step.errors.empty()) << step.name;
        std::vector<std::string> said;
        for (const auto& e : errors) said.push_back(e.describe());
        // The whole list is compared, in order, so an error left over from an earlier step would
        // fail the test as much as a missing one.
        EXPECT_EQ(said, step.errors) << step.name;
    }
    // Template u was not there at the first load: a reload must take in new files too, not just
    // read the known ones again.
    EXPECT_NE(assets.templ("u"), nullptr);
    EXPECT_NE(assets.scene("main"), nullptr);
}

}  // namespace
