#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/rect_layout.h"
#include "tests/ui/ui_test_util.h"

using namespace cv;

TEST(RectLayout, PositionAndRectInTheParent) {
    const Rect parent{0, 0, 800, 600};
    struct Case {
        const char* what;
        RectLayout l;
        Vec2 position;
        Rect rect;
    } cases[] = {
        {"centred", {}, {400, 300}, {-50, -50, 100, 100}},
        {"top right corner, pivot on the corner",
         {{1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1}},
         {790, 580},
         {-100, -50, 100, 50}},
        {"stretched with a margin",
         {{0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f}},
         {400, 300},
         {-390, -290, 780, 580}},
        {"bottom bar, stretched across",
         {{0, 0}, {1, 0}, {0, 5}, {0, 40}, {0.5f, 0}},
         {400, 5},
         {-400, 0, 800, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.l.LocalPosition(parent), c.position) << c.what;
        EXPECT_EQ(c.l.LocalRect(parent), c.rect) << c.what;
    }
    // A parent whose pivot is its centre has its rect around the origin.
    RectLayout corner{{0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}};
    EXPECT_EQ(corner.LocalPosition({-400, -300, 800, 600}), (Vec2{-400, -300}));
}

TEST(RectLayout, CanvasScaleFollowsWidthHeightOrBoth) {
    struct Case {
        Vec2 screen, reference;
        float match, scale;
    } cases[] = {
        {{2560, 1440}, {1280, 720}, 0, 2}, {{1280, 1440}, {1280, 720}, 0, 1},
        {{1280, 1440}, {1280, 720}, 1, 2}, {{1280, 1440}, {1280, 720}, 0.5f, std::sqrt(2.0f)},
        {{1920, 1080}, {0, 0}, 0.5f, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaleFactor(c.screen, c.reference, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

namespace {
struct Layout : ::testing::Test, cvtest::UiWorld {
    RectTransform* Anchored(GameObject* parent, const char* name, RectLayout l) {
        GameObject* go = world.CreateObject(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetLayout(l);
        return rt;
    }
};
}  // namespace

TEST_F(Layout, AnchoredWidgetsFollowAScreenResize) {
    GameObject* canvas = Canvas("HUD");
    RectTransform* corner =
        Anchored(canvas, "Pause", {{1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}});
    RectTransform* bar = Anchored(canvas, "Bar", {{0, 0}, {1, 0}, {0, 0}, {0, 40}, {0, 0}});
    RectTransform* stick = Anchored(canvas, "Stick", {{0, 0}, {0, 0}, {200, 150}, {10, 10}});
    RectTransform* knob =
        Anchored(stick->gameObject(), "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 4}});
    EXPECT_EQ(corner->screenRect(), (Rect{1170, 660, 100, 50}));
    EXPECT_EQ(bar->screenRect(), (Rect{0, 0, 1280, 40}));
    // Game code moves a knob by its Transform, in pixels from the stick centre.
    knob->transform()->SetLocalPosition({30, -20, 0});

    Device::SetScreenSize(800, 600);
    Frames(1);
    EXPECT_EQ(corner->screenRect(), (Rect{690, 540, 100, 50}));
    EXPECT_EQ(bar->screenRect(), (Rect{0, 0, 800, 40}));
    EXPECT_EQ(knob->screenCenter(), (Vec2{230, 130})) << "the move is kept";
    EXPECT_EQ(knob->anchoredPosition(), (Vec2{30, -20}));
}

TEST_F(Layout, ReferenceResolutionScalesTheWholeTree) {
    GameObject* canvas = Canvas("HUD");
    canvas->GetComponent<cv::Canvas>()->referenceResolution = {1280, 720};
    RectTransform* corner =
        Anchored(canvas, "Pause", {{1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}});
    Device::SetScreenSize(2560, 1440);
    Frames(1);
    EXPECT_EQ(corner->screenRect(), (Rect{2340, 1320, 200, 100}));
    EXPECT_TRUE(corner->ContainsScreenPoint({2345, 1325}));
    EXPECT_FALSE(corner->ContainsScreenPoint({2335, 1325}));
}

// A rotated widget is hit where it is drawn, not where its unrotated box was.
TEST_F(Layout, HitTestFollowsRotation) {
    GameObject* canvas = Canvas("HUD");
    RectTransform* needle = Anchored(canvas, "Needle", {{0, 0}, {0, 0}, {500, 300}, {200, 20}});
    EXPECT_TRUE(needle->ContainsScreenPoint({590, 300}));
    needle->transform()->SetLocalRotation(Quat::Euler(0, 0, 90));
    EXPECT_FALSE(needle->ContainsScreenPoint({590, 300}));
    EXPECT_TRUE(needle->ContainsScreenPoint({500, 390}));
}

// Hidden panels are not laid out every frame, yet they are right when shown: a resize
// while hidden reaches them, and a move made while hidden is kept.
TEST_F(Layout, HiddenWidgetsAreRightWhenShown) {
    GameObject* canvas = Canvas("HUD");
    RectTransform* panel = Anchored(canvas, "Panel", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    RectTransform* corner =
        Anchored(panel->gameObject(), "Close", {{1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}});
    RectTransform* tip = Anchored(panel->gameObject(), "Tip", {{0, 0}, {0, 0}, {50, 50}, {10, 10}});
    panel->gameObject()->SetActive(false);
    Frames(3);
    Device::SetScreenSize(800, 600);
    Frames(1);
    tip->transform()->SetLocalPosition({-380, -280, 0});  // panel space: its pivot is the centre
    Frames(3);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(corner->screenRect(), (Rect{690, 540, 100, 50}));
    EXPECT_EQ(tip->screenCenter(), (Vec2{20, 20}));
    Frames(1);
    EXPECT_EQ(tip->anchoredPosition(), (Vec2{20, 20})) << "the move is taken once shown";
    EXPECT_EQ(corner->screenRect(), (Rect{690, 540, 100, 50}));
}

// A tree laid out frames ago is laid out again where game code changes it: a widget deep
// in it moved by its Transform keeps the move, and its parent's new size reaches it.
TEST_F(Layout, ChangesDeepInASettledTreeAreTaken) {
    GameObject* canvas = Canvas("HUD");
    RectTransform* panel = Anchored(canvas, "Panel", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    RectTransform* row =
        Anchored(panel->gameObject(), "Row", {{1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1, 1}});
    RectTransform* knob =
        Anchored(row->gameObject(), "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 4}});
    RectTransform* edge =
        Anchored(row->gameObject(), "Edge", {{0, 0}, {0, 1}, {0, 0}, {10, 0}, {0, 0}});
    Frames(3);
    // In the row's space, whose origin is its pivot, the top right corner.
    knob->transform()->SetLocalPosition({-100 + 30, -50 - 20, 0});
    Frames(1);
    EXPECT_EQ(knob->anchoredPosition(), (Vec2{30, -20}));
    row->SetSizeDelta({400, 100});
    Frames(1);
    EXPECT_EQ(knob->screenCenter(), (Vec2{1070 + 30, 660 - 20}));
    EXPECT_EQ(edge->screenRect(), (Rect{870, 610, 10, 100}));
    Device::SetScreenSize(800, 600);
    Frames(1);
    EXPECT_EQ(knob->screenCenter(), (Vec2{590 + 30, 540 - 20}));
    EXPECT_EQ(edge->screenRect(), (Rect{390, 490, 10, 100}));
}
