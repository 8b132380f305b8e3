// The HUD pass in a real GL context: sprites, fill, sorting, text and the
// immediate-mode labels, drawn over the scene by the GL backend.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/gl_ui_pass.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "tests/gl/gl_test_util.h"
#include "tests/support/registered.h"

namespace cvtest {

// Draws one red label in the frame loop's label pass.
class RedLabel : public cv::Component {
    CV_COMPONENT(RedLabel)
  public:
    void OnGUI() override {
        cv::GUI::Label({10, 10, 200, 50}, "FPS:59.94",
                       {.fontSize = 30, .textColor = cv::Color::Red()});
    }
};
CVTEST_REGISTER(RedLabel, r) {}

namespace {

using namespace cv;

// Each test gets a fresh World that renders through the base fixture's GL device, with the HUD
// pass hooked into the backend as an overlay. Tests build canvases and widgets, call Frame and
// check pixels.
class GlUiTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // GTEST_SKIP in the base SetUp returns only from that function, so without this check the
        // code below would go on and dereference a null device_ when no window could be opened.
        if (!device_) return;
        // The logical size equals the window's size, so one canvas unit is one pixel of the
        // picture read back.
        Screen::SetResolution(kW, kH);
        Device::SetScreenSize(kW, kH);
        world_ = std::make_unique<World>();
        auto backend = std::make_unique<GlRenderBackend>(*device_);
        // The pass takes a raw pointer to the backend. Moving the unique_ptr into the RenderSystem
        // below keeps the backend at the same address, so that pointer still holds afterwards.
        ui_ = std::make_shared<GlUiPass>(backend.get());
        backend->AddOverlay([ui = ui_](GlHud& hud, int w, int h) { ui->Draw(hud, w, h); });
        world_->AddSystem<RenderSystem>(std::move(backend));
    }
    // gtest runs this after a skipped SetUp too, when world_ is still null. The world has to go
    // first: its backend was built on *device_, which the base TearDown destroys along with the
    // window.
    void TearDown() override {
        world_.reset();
        GUI::BeginFrame();
        Device::Reset();
        GlTest::TearDown();
    }
    GameObject* Canvas(int order) {
        GameObject* go = world_->CreateObject("Canvas");
        // The member function Canvas hides the type of the same name in this class, so the
        // component has to be written with cv:: here.
        go->AddComponent<cv::Canvas>()->sortingOrder = order;
        return go;
    }
    // Puts a widget at r, in pixels from the lower left corner as in Picture::At, so a test can
    // use the same numbers for layout and for checks. G can be any graphic component with a color
    // member.
    template <class G = Image>
    G* Widget(GameObject* canvas, Rect r, Color c) {
        GameObject* go = world_->CreateObject("W", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetLayout({{0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0}});
        G* g = go->AddComponent<G>();
        g->color = c;
        return g;
    }
    Picture Frame() {
        // Widgets may have been added or changed since the last frame, so their rectangles are
        // worked out before the step that draws them.
        Canvas::UpdateLayouts();
        world_->Step(1.0f / 60);
        return Read();
    }
    std::unique_ptr<World> world_;
    std::shared_ptr<GlUiPass> ui_;
};

TEST_F(GlUiTest, SpritesFillAndSortingOrder) {
    GameObject* low = Canvas(0);
    GameObject* high = Canvas(1);
    Image* dot = Widget(low, {20, 20, 80, 80}, Color::Red());
    dot->sprite.asset = Sprite::FromJson(Json::parse(R"({"shape": "circle", "size": [40, 40]})"),
                                         LoadContext("Sprites/Dot.json"));
    Image* bar = Widget(low, {120, 20, 80, 40}, Color::Green());
    // A quarter of 80 is 20, so the bar covers x 120 to 140: below, 130 must be green and 150
    // black.
    bar->fillAmount = 0.25f;
    // The later canvas in hierarchy order draws first: its sorting order is lower.
    Widget(Canvas(-1), {220, 20, 60, 60}, Color::Red());
    Widget(high, {250, 50, 60, 60}, Color::Blue());
    Widget(low, {240, 40, 40, 40}, Color::White());

    Picture p = Frame();
    EXPECT_TRUE(Near(p.At(60, 60), {255, 0, 0})) << p.At(60, 60);
    // The circle has its centre at (60, 60) and radius 40; this point is about 54 away, inside the
    // widget's rectangle but outside the disc.
    EXPECT_TRUE(Near(p.At(22, 22), {0, 0, 0})) << "a circle leaves its corners empty";
    EXPECT_TRUE(Near(p.At(130, 40), {0, 255, 0})) << p.At(130, 40);
    EXPECT_TRUE(Near(p.At(150, 40), {0, 0, 0})) << "a quarter filled";
    // All three squares overlap here, while (245, 45) below lies only in the white and the red
    // one.
    EXPECT_TRUE(Near(p.At(255, 55), {0, 0, 255})) << "order 1 over 0: " << p.At(255, 55);
    EXPECT_TRUE(Near(p.At(245, 45), {255, 255, 255})) << "order 0 over -1: " << p.At(245, 45);
    // Only the dot has a sprite assigned; the plain coloured images must not add to the count.
    EXPECT_EQ(ui_->spritePictures(), 1u);

    dot->gameObject()->SetActive(false);  // hidden widgets are not drawn
    p = Frame();
    EXPECT_TRUE(Near(p.At(60, 60), {0, 0, 0})) << p.At(60, 60);
}

TEST_F(GlUiTest, TextAndGlyphSpritesAndLabels) {
    GameObject* c = Canvas(0);
    Text* t = Widget<Text>(c, {10, 10, 150, 60}, Color::White());
    t->text = "$:1500 |\xe2\x88\x9e";
    t->fontSize = 24;
    t->alignment = TextAnchor::MiddleCenter;
    Image* star = Widget(c, {200, 10, 60, 60}, Color::White());
    star->sprite.asset = Sprite::FromJson(
        Json::parse(R"({"glyph": "\u2605", "color": [1, 0.9, 0.2]})"), LoadContext("Star.json"));
    c->AddComponent<RedLabel>();

    Picture p = Frame();
    // Counts the pixels in r that pass pred, leaving out the right and upper bounds. The rectangle
    // must lie within the picture.
    auto count = [&](Rect r, auto pred) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) n += pred(p.At(x, y));
        return n;
    };
    // The three tests exclude each other, so text, star and label can share one frame: the star's
    // blue of 0.2 is about 51, too low for white, and its green is too high for red.
    auto white = [](Rgba q) { return q.r > 200 && q.g > 200 && q.b > 200; };
    auto yellow = [](Rgba q) { return q.r > 200 && q.g > 180 && q.b < 80; };
    auto red = [](Rgba q) { return q.r > 200 && q.g < 60; };
    EXPECT_GT(count({10, 10, 150, 60}, white), 150);
    EXPECT_EQ(count({0, 0, kW, 10}, white), 0) << "centred: nothing below the box";
    EXPECT_GT(count({200, 10, 60, 60}, yellow), 600);
    EXPECT_TRUE(Near(p.At(201, 11), {0, 0, 0})) << "a star leaves its corners empty";
    // Labels measure from the top left: this one sits in the top 60 rows.
    EXPECT_GT(count({10, kH - 60, 200, 60}, red), 150);
    // The label's y 10 to 60 from the top is rows 180 to 229 from the bottom, so rows 0 to 179
    // must hold no red.
    EXPECT_EQ(count({0, 0, kW, kH - 60}, red), 0);
}

TEST_F(GlUiTest, RawImagesShowRenderTexturesAndPictures) {
    // A camera drawing a yellow box on blue into a texture, shown by the HUD.
    GameObject* camObj = world_->CreateObject("Mirror");
    camObj->transform()->SetPosition({0, 0, -5});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color::Blue();
    cam->targetTexture = std::make_shared<RenderTexture>(64, 64, 24);
    GameObject* box = world_->CreateObject("Box");
    box->transform()->SetPosition({0, 1.2f, 0});  // the upper part of the picture
    box->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Box);
    box->AddComponent<MeshRenderer>()->color = Color::Yellow();
    GameObject* c = Canvas(0);
    // Camera and widget share one texture. A single Frame is enough only because the camera fills
    // it before the HUD samples it.
    Widget<RawImage>(c, {10, 10, 100, 100}, Color::White())->texture = cam->targetTexture;

    auto pic = std::make_shared<Texture2D>(2, 1);
    pic->SetPixel(0, 0, Color::Red());
    pic->SetPixel(1, 0, Color::Green());
    pic->SetFilterMode(FilterMode::Point);
    pic->Apply();
    // Two texels stretched over 100 pixels: red covers x 150 to 199, green 200 to 249.
    Widget<RawImage>(c, {150, 10, 100, 50}, Color::White())->texture = pic;

    Picture p = Frame();
    EXPECT_TRUE(Near(p.At(15, 15), {0, 0, 255})) << p.At(15, 15);
    Rgba top = p.At(60, 85);
    // Lit by the ambient light only: a dark yellow, upright in the upper part.
    EXPECT_GT(top.r, 40) << top;
    EXPECT_LT(top.b, 5) << top;
    // This is the mirror point of (60, 85) about the widget's middle row, 60; yellow here would
    // mean the texture is shown upside down.
    EXPECT_TRUE(Near(p.At(60, 35), {0, 0, 255})) << p.At(60, 35);
    EXPECT_TRUE(Near(p.At(160, 30), {255, 0, 0})) << p.At(160, 30);
    EXPECT_TRUE(Near(p.At(240, 30), {0, 255, 0})) << p.At(240, 30);

    pic->SetPixel(0, 0, Color::White());  // a changed picture is uploaded again
    pic->Apply();
    // The widget still holds the same Texture2D, so a cache that went by the object alone would
    // keep showing red.
    EXPECT_TRUE(Near(Frame().At(160, 30), {255, 255, 255}));
}

}  // namespace
}  // namespace cvtest
