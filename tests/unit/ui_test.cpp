/*
 * Exercises buttons, texts and images at three levels: as bare components, through their JSON
 * fields, and through the calls a behaviour makes on them. The component tests build a Text on a
 * fake context, which supplies its owner and collects the trace lines it emits. The field tests
 * run the same fields() function with a reader and with a writer, so a key and its member are tied
 * together in both directions. The behaviour test builds a real game with a few objects and checks
 * that changes made through object references arrive in the components that draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/field_json.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/fake_component_context.hpp"
#include "tests/support/trace.hpp"

namespace {

using nlohmann::json;

TEST(Button, ContainsIncludesItsEdges) {
    vk::Button b;
    b.size = {4, 2};
    // The centre lies away from the origin with coordinates of different sign, so an offset that
    // is dropped or negated shows up. With size 4 by 2 the button spans x 15 to 19 and y -10 to
    // -8, edges included.
    const vk::Vec2 at{17, -9};
    const struct {
        vk::Vec2 point;
        bool inside;
    } cases[] = {
        {{17, -9}, true},       {{15, -9}, true},      {{19, -9}, true},  // left and right edges
        {{17, -8}, true},       {{17, -10}, true},     {{19, -8}, true},  // top, bottom, a corner
        {{14.99f, -9}, false},  {{19.01f, -9}, false}, {{17, -7.99f}, false},
        {{17, -10.01f}, false}, {{-17, 9}, false},  // mirrored: a sign slip in the maths would pass this
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b.contains(at, c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

// A text's starting value, set by loading, is not a change; setText traces only real changes.
TEST(Text, TracesOnlyWhenTheTextChanges) {
    testing_support::FakeComponentContext context;
    const std::string name = "distance bar";
    vk::Text text(context.owner(5, name));

    json start = {{"text", "0 m"}};
    vk::ReferenceResolver resolver;
    std::vector<vk::AssetError> errors;
    vk::JsonFieldReader reader(start, "scene.json", "/objects/0/text", resolver, errors);
    // Loading writes the text without a trace line; the count of two further down would be off
    // otherwise.
    text.fields(reader);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(text.text(), "0 m");

    // Of these four calls two are changes: "0 m" equals the loaded text and the second "12 m"
    // equals the first. Clearing the text counts as a change and is traced as an empty string.
    text.setText("0 m");
    text.setText("12 m");
    text.setText("12 m");
    text.setText("");
    // Filtering by event name keeps other trace lines from affecting the count.
    const auto texts = testing_support::eventsMatching(
        testing_support::parseTrace(context.traceLines.takeLines()), {{"ev", "text"}});
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["obj"], "distance bar");
    EXPECT_EQ(texts[0]["text"], "12 m");
    EXPECT_EQ(texts[1]["text"], "");
}

// Components load through the same reader as behaviours: every key must land in the right field.
TEST(UiFields, TextAndImageReadFromJson) {
    testing_support::FakeComponentContext context;
    const std::string name = "play";
    vk::ReferenceResolver resolver;
    std::vector<vk::AssetError> errors;

    vk::Text text(context.owner(1, name));
    // The colour is given with three parts, so its alpha has to come out as 1. The key "wrap"
    // lands in the member wrapWidth.
    json t = {{"text", "¿Jugar?"}, {"size", 1.5}, {"color", {1, 0.5, 0}},
              {"align", "right"},  {"wrap", 12},  {"order", 120}};
    vk::JsonFieldReader tr(t, "s.json", "/objects/0/text", resolver, errors);
    text.fields(tr);
    tr.finish("a text");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].describe());
    EXPECT_EQ(text.text(), "¿Jugar?");
    EXPECT_FLOAT_EQ(text.size, 1.5f);
    EXPECT_EQ(text.color, (vk::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(text.align, vk::TextAlign::Right);
    EXPECT_FLOAT_EQ(text.wrapWidth, 12.0f);
    EXPECT_EQ(text.order, 120);

    vk::Image image;
    // The four rect numbers are x, y, width and height in that order. A width of 3 is accepted, so
    // sizes above 1 are legal here.
    json i = {{"picture", "Sky"}, {"size", {40, 22.5}}, {"rect", {0.25, 0, 3, 1}}, {"order", 2}};
    // The error list is shared with the text above, so it must still be empty after both
    // components have been read.
    vk::JsonFieldReader ir(i, "s.json", "/objects/1/image", resolver, errors);
    image.fields(ir);
    ir.finish("an image");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].describe());
    EXPECT_EQ(image.picture, "Sky");
    EXPECT_FLOAT_EQ(image.size.y, 22.5f);
    EXPECT_FLOAT_EQ(image.rect.x, 0.25f);
    EXPECT_FLOAT_EQ(image.rect.y, 0.0f);
    EXPECT_FLOAT_EQ(image.rect.w, 3.0f);
    EXPECT_FLOAT_EQ(image.rect.h, 1.0f);
    EXPECT_EQ(image.order, 2);
}

// What a shop screen does with its controls, through the behaviour API.
class Shop : public vk::Behaviour {
public:
    // Covers both ways of reaching an image: image(panel) goes to the object passed in, while
    // image() without an argument goes to the object this behaviour is attached to.
    void show(vk::ObjectRef button, vk::ObjectRef panel) {
        setButtonPicture(button, "image11");
        setButtonColor(button, {0, 0, 0, 1});
        image(panel)->setRect({0.5f, 0, 1, 1});
        image()->setColor({1, 0, 0, 1});
    }
};

// A button shows through the Image on its object, or through its Sprite when it has no Image.
TEST(UiApi, ButtonPictureAndColourReachWhatDrawsTheButton) {
    vk::Game game{vk::GameServices{}};
    vk::BehaviourType type;
    type.name = "Shop";
    // The references returned by createObject are used after further objects are created, so this
    // test relies on objects keeping their address as the game grows.
    vk::Object& self = game.createObject("shop", {});
    self.image = std::make_unique<vk::Image>();
    auto owned = std::make_unique<Shop>();
    // Taken before the pointer is moved into the object. Moving a unique_ptr does not move what it
    // points to, so the reference stays valid for the calls below.
    Shop& shop = *owned;
    shop.attach(self, type);
    self.behaviours.push_back(std::move(owned));

    vk::Object& withImage = game.createObject("mainButton", {});
    withImage.button = std::make_unique<vk::Button>();
    withImage.image = std::make_unique<vk::Image>();
    vk::Object& withSprite = game.createObject("selectJurrik", {});
    withSprite.button = std::make_unique<vk::Button>();
    // This object has no Image, so the same calls must fall back to the sprite, where the colour
    // arrives as its tint.
    withSprite.sprite = std::make_unique<vk::Sprite>(withSprite.componentOwner());
    vk::Object& panel = game.createObject("infernoBG", {});
    panel.image = std::make_unique<vk::Image>();  // an image, but no button

    shop.show(withImage.ref(), panel.ref());
    EXPECT_EQ(withImage.image->picture, "image11");
    EXPECT_EQ(withImage.image->color, (vk::Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(panel.image->rect.x, 0.5f);
    EXPECT_EQ(self.image->color, (vk::Color{1, 0, 0, 1}));

    shop.show(withSprite.ref(), panel.ref());
    EXPECT_EQ(withSprite.sprite->picture(), "image11");
    EXPECT_EQ(withSprite.sprite->tint(), (vk::Color{0, 0, 0, 1}));

    shop.show(panel.ref(), panel.ref());  // not a button: its picture stays
    EXPECT_EQ(panel.image->picture, "");
}

TEST(UiFields, AlignNamesRoundTrip) {
    for (const char* name : {"left", "center", "right"}) {
        // Starting from Center means that left and right pass only if the parser really writes its
        // result.
        vk::TextAlign a = vk::TextAlign::Center;
        ASSERT_TRUE(vk::parseTextAlign(name, a)) << name;
        testing_support::FakeComponentContext context;
        const std::string owner = "label";
        vk::Text text(context.owner(1, owner));
        text.align = a;
        // The writer wants a function that names objects by id; an empty name will do, as only the
        // align key is looked at.
        vk::JsonFieldWriter w([](vk::ObjectId) { return std::string(); });
        text.fields(w);
        EXPECT_EQ(w.out["align"], name);
    }
    // An unknown name returns false and leaves the target as it was: Left survives, rather than
    // being reset to some default.
    vk::TextAlign a = vk::TextAlign::Left;
    EXPECT_FALSE(vk::parseTextAlign("middle", a));
    EXPECT_EQ(a, vk::TextAlign::Left);
}

}  // namespace
