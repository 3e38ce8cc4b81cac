// A behaviour registers with one line: its name, callable methods and the scenes its code loads
// are declared beside its class.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/data/behaviour_catalog.hpp"
#include "engine/data/field_json.hpp"
#include "game/register.hpp"

namespace varkun::testing {
namespace {

// Registers two small behaviours, one with scenes, methods and a field and one with only a name,
// and checks what the registry reports about them. The first test goes through the registry
// itself: it finds a type, makes an instance and calls its methods by name. The next asks the same
// registry through its catalog interface, which also runs JSON fields past a type and gathers
// errors. The last two cover a repeated registration and the game's own list. Each test builds its
// own registry, so no entries carry over.
class Knob : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "Knob";
    static constexpr std::string_view kScenes[] = {"menu", "juego"};
    // The 1 and 3 are inclusive bounds on the argument of Turn, while Press is declared without
    // one.
    static vk::MethodTable methods() {
        return {{"Press", vk::method<&Knob::Press>()}, {"Turn", vk::method<&Knob::Turn>(1, 3)}};
    }
    // The name given here is the JSON key, and a key not visited here is reported as unknown.
    void fields(vk::FieldVisitor& v) override { v("turnedTo", turnedTo); }
    void Press() { ++presses; }
    // Stores whatever it is given. The range belongs to the method's table entry, where accepts
    // tests it.
    void Turn(std::int32_t to) { turnedTo = to; }
    int presses = 0;
    std::int32_t turnedTo = 0;
};

// Declares neither scenes nor methods, so registering it shows that both may be left out and then
// read as empty lists.
class Plain : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "Plain";
};

TEST(Registration, OneLineReadsTheNameMethodsAndScenesTheClassDeclares) {
    vk::BehaviourRegistry registry;
    registry.add<Knob>();
    registry.add<Plain>();
    EXPECT_TRUE(registry.problems().empty());

    const vk::BehaviourType* knob = registry.find("Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->scenes, (std::vector<std::string>{"menu", "juego"}));
    ASSERT_NE(knob->findMethod("Press"), nullptr);
    EXPECT_FALSE(knob->findMethod("Press")->takesArg);
    const vk::Method* turn = knob->findMethod("Turn");
    ASSERT_NE(turn, nullptr);
    // One value on each bound and one just past it: 1 and 3 pass, 0 and 4 do not.
    const std::pair<std::int32_t, bool> cases[] = {{0, false}, {1, true}, {3, true}, {4, false}};
    for (const auto& [arg, ok] : cases) EXPECT_EQ(turn->accepts(arg), ok) << arg;

    auto made = knob->make();
    // The cast holds because the entry found under this name was registered from Knob, so make
    // builds a Knob.
    auto& k = static_cast<Knob&>(*made);
    // Callables share one signature, so a method without an argument is still passed a number,
    // which Press has no parameter to receive.
    knob->method("Press")(k, 0);
    knob->method("Turn")(k, 2);
    EXPECT_EQ(k.presses, 1);
    EXPECT_EQ(k.turnedTo, 2);

    const vk::BehaviourType* plain = registry.find("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->methods.empty());
    EXPECT_TRUE(plain->scenes.empty());
}

// The assets loader sees a type only through the catalog: the same declarations, and the fields of
// a behaviour it never holds.
TEST(Registration, TheCatalogAnswersFromTheClassDeclarations) {
    vk::BehaviourRegistry registry;
    registry.add<Knob>();
    registry.add<Plain>();
    // A reference to the registry, not a copy, so the answers below come from the same entries.
    const vk::BehaviourCatalog& catalog = registry;
    EXPECT_EQ(catalog.names(), (std::vector<std::string>{"Knob", "Plain"}));
    EXPECT_EQ(catalog.find("Knobs"), nullptr);
    const vk::BehaviourType& knob = *catalog.find("Knob");
    EXPECT_EQ(catalog.nameOf(knob), "Knob");
    EXPECT_EQ(catalog.methodNames(knob), (std::vector<std::string>{"Press", "Turn"}));
    EXPECT_EQ(catalog.scenesOf(knob), (std::vector<std::string>{"menu", "juego"}));
    // An unknown method gives no value at all, while one without an argument gives a value whose
    // takesArg is false, so callers can tell the two apart.
    EXPECT_FALSE(catalog.methodArgs(knob, "Spin"));
    ASSERT_TRUE(catalog.methodArgs(knob, "Press"));
    EXPECT_FALSE(catalog.methodArgs(knob, "Press")->takesArg);
    const auto turn = catalog.methodArgs(knob, "Turn");
    ASSERT_TRUE(turn);
    EXPECT_TRUE(turn->takesArg);
    EXPECT_EQ(turn->argMin, 1);
    EXPECT_EQ(turn->argMax, 3);

    struct Case {
        const char* type;
        nlohmann::json fields;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"Knob", {{"turnedTo", 2}}, {}},
        {"Knob", {{"turnedTo", "two"}}, {"f.json:/fields/turnedTo: expected a 32-bit integer"}},
        {"Knob", {{"spin", 1}}, {"f.json:/fields/spin: unknown field \"spin\" of Knob (known: turnedTo)"}},
        {"Plain", {{"spin", 1}}, {"f.json:/fields/spin: unknown field \"spin\" of Plain (it has no fields)"}},
    };
    for (const auto& c : cases) {
        std::vector<vk::AssetError> errors;
        vk::ReferenceResolver resolver;
        vk::JsonFieldReader reader(c.fields, "f.json", "/fields", resolver, errors);
        const vk::BehaviourType& type = *catalog.find(c.type);
        catalog.visitFields(type, reader);
        // Comes after the visit, because a key can be called unknown only once all the declared
        // fields have been seen. The type's name is passed in for the error text.
        reader.finish(catalog.nameOf(type));
        std::vector<std::string> shown;
        for (const auto& e : errors) shown.push_back(e.describe());
        EXPECT_EQ(shown, c.errors) << c.fields.dump();
    }
}

TEST(Registration, ASecondLineForTheSameBehaviourIsAProblemAtThatLine) {
    vk::BehaviourRegistry registry;
    // Must stay directly above the registration it measures, as the expected line is this one plus
    // one. The same holds for the second pair.
    const int first = __LINE__ + 1;
    registry.add<Knob>();
    const int second = __LINE__ + 1;
    registry.add<Knob>();
    ASSERT_EQ(registry.problems().size(), 1u);
    const auto& p = registry.problems()[0];
    EXPECT_EQ(p.file, __FILE__);
    EXPECT_EQ(p.line, second);
    EXPECT_EQ(p.message, "behaviour \"Knob\" is registered twice (first at " + std::string(__FILE__) + ":" +
                             std::to_string(first) + ")");
    // The first entry stays, scenes not doubled.
    EXPECT_EQ(registry.find("Knob")->scenes.size(), 2u);
}

TEST(Registration, TheGameRegistersEachBehaviourOnceWithItsScenesAndArguments) {
    vk::BehaviourRegistry registry;
    registerGameBehaviours(registry);
    EXPECT_TRUE(registry.problems().empty());
    // Vector equality compares order too, so moving a scene within the declaration fails this
    // check as surely as dropping one.
    EXPECT_EQ(registry.find("GameController")->scenes,
              (std::vector<std::string>{"personaje", "vorla", "estadisticas", "kreditos", "Secreto"}));
    EXPECT_EQ(registry.find("introScript")->scenes, (std::vector<std::string>{"juego"}));
    const vk::Method* select = registry.find("GlobalInfoController")->findMethod("SelectSkin");
    ASSERT_NE(select, nullptr);
    // 4 is the highest argument accepted, so widening the range means changing this pair of
    // checks.
    EXPECT_TRUE(select->accepts(4));
    EXPECT_FALSE(select->accepts(5));
    ASSERT_EQ(registry.textTables().size(), 1u);
    EXPECT_EQ(registry.textTables()[0].usedBy, "problemSpawner");
}

}  // namespace
}  // namespace varkun::testing
