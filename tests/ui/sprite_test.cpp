/*
 * Checks how a sprite is described in JSON and reached from an image. The first test feeds small
 * documents to the parser and compares the outcome with an expected error location, while the
 * second goes through the resource root and an Image in a headless world. The root is shared
 * static state, so the second test puts the old one back at its end.
 */
#include "engine/ui/sprite.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/ui/image.h"
#include "tests/ui/ui_test_util.h"

using namespace cv;

TEST(Sprite, ShapesAndGlyphsAreCheckedAtLoad) {
    struct Case {
        const char* json;
        // Otherwise the JSON pointer that the LoadError must carry.
        const char* pointer;  // null: loads
    } cases[] = {
        {R"({"shape": "circle"})", nullptr},
        {R"({"shape": "ring", "thickness": 1})", nullptr},
        {R"({"glyph": "é", "size": [10, 20]})", nullptr},
        {R"({})", ""},
        {R"({"shape": "circle", "glyph": "x"})", ""},
        {R"({"shape": "hexagon"})", "/shape"},
        {R"({"glyph": "ab"})", "/glyph"},
        {R"({"glyph": ""})", "/glyph"},
        {R"({"shape": "rect", "size": [0, 10]})", "/size"},
        {R"({"shape": "rect", "corner": 4})", "/corner"},
        {R"({"shape": "ring", "thickness": 0})", "/thickness"},
        {R"({"shape": "rect", "colour": [1, 0, 0]})", "/colour"},
        {R"({"shape": "rect", "color": "red"})", "/color"},
    };
    for (const Case& c : cases) {
        try {
            auto s = Sprite::FromJson(Json::parse(c.json), LoadContext("Sprites/UI/Dot.json"));
            EXPECT_EQ(c.pointer, nullptr) << "accepted " << c.json;
            EXPECT_EQ(s->name, "Dot");
        } catch (const LoadError& e) {
            // ASSERT rather than EXPECT: it leaves the test before the next line compares against
            // a null C string.
            ASSERT_NE(c.pointer, nullptr) << c.json << ": " << e.what();
            EXPECT_EQ(e.pointer(), c.pointer) << c.json;
        }
    }
    auto g = Sprite::FromJson(Json::parse(R"({"glyph": "★"})"), LoadContext("Star.json"));
    // The star is three bytes in UTF-8 but one code point, so glyph length is not counted in
    // bytes; "ab" is two code points and is refused.
    EXPECT_EQ(g->codepoint, U'★');
}

TEST(Sprite, ImageTakesASpriteByResourcePath) {
    std::filesystem::path old = Resources::root();
    Resources::SetRoot(CV_TEST_FIXTURES "/ui");
    {
        cvtest::UiWorld ui;
        auto* img = ui.Widget("Scene", ui.Canvas("HUD"), {0, 0, 10, 10})->GetComponent<Image>();
        img->SetSprite("Sprites/UI/UI_Scene");
        EXPECT_EQ(img->spriteName(), "UI_Scene");
        // No frame has been stepped, so SetSprite has to resolve the path at once.
        EXPECT_EQ(img->sprite->shape, Sprite::Shape::RoundedRect);
        img->SetSprite("Sprites/UI/UI_Star");
        EXPECT_EQ(img->sprite->kind, Sprite::Kind::Glyph);
        EXPECT_THROW(img->SetSprite("Sprites/UI/Missing"), LoadError);
        img->SetSprite("");
        EXPECT_EQ(img->spriteName(), "");
    }
    Resources::SetRoot(old);
}
