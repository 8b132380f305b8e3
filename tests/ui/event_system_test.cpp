/*
 * Checks which widget the pointer finds and which events it is sent. A test builds canvases and
 * widgets in a UiWorld, then either raycasts at a point or feeds timed JSON input and steps
 * frames. PointerProbe components add what they receive to one shared journal, and comparing it as
 * text checks the order of events as well as their presence. The script has to be set before the
 * frames that are to play it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/text.h"
#include "tests/ui/ui_test_util.h"

using namespace cv;
using cvtest::PointerProbe;

namespace {
struct Events : ::testing::Test, cvtest::UiWorld {
    // Gives an empty string when nothing is hit, so a miss can stand in the tables beside the
    // names.
    std::string Top(Vec2 p) {
        GameObject* g = events.RaycastTop(p);
        return g ? g->name : "";
    }
};
}  // namespace

TEST_F(Events, TopmostRaycastTargetWins) {
    // Created first, but its sorting order puts it above the HUD.
    GameObject* overlay = Canvas("Overlay", 1);
    // Rectangles are x, y, width, height. Popup spans 350 to 450 and Back 0 to 400, so (375, 375)
    // lies in both and the canvas order decides.
    Widget("Popup", overlay, {350, 350, 100, 100});
    GameObject* hud = Canvas("HUD");
    Widget("Back", hud, {0, 0, 400, 400});
    Widget("Front", hud, {100, 100, 200, 200});
    // Glass lies over Front at (160, 160), and Ghost and Hidden over Back at (10, 10). They come
    // later in the tree and would win if they could be hit.
    Widget("Glass", hud, {150, 150, 50, 50})->GetComponent<Image>()->raycastTarget = false;
    Widget("Ghost", hud, {0, 0, 50, 50})->GetComponent<Image>()->SetEnabled(false);
    Widget("Hidden", hud, {0, 0, 50, 50})->SetActive(false);
    Widget("Frame", hud, {0, 300, 50, 50}, /*image=*/false);  // a rectangle, nothing drawn

    struct Case {
        Vec2 at;
        const char* top;
    } cases[] = {
        {{10, 10}, "Back"},    {{160, 160}, "Front"}, {{100, 100}, "Front"}, {{300, 300}, "Back"},
        {{375, 375}, "Popup"}, {{10, 310}, "Back"},   {{500, 500}, ""},      {{-1, 10}, ""},
    };
    // Front spans 100 to 300 and owns its low edge but not its high one: (100, 100) hits it, (300,
    // 300) falls through to Back.
    for (const Case& c : cases) EXPECT_EQ(Top(c.at), c.top) << c.at.x << "," << c.at.y;

    // The class needs its cv:: prefix here because the fixture has a Canvas function of its own.
    overlay->GetComponent<cv::Canvas>()->SetEnabled(false);
    EXPECT_EQ(Top({375, 375}), "Back") << "a disabled canvas draws and catches nothing";
}

TEST_F(Events, NestedCanvasSortsWithItsParentUnlessItOverrides) {
    GameObject* hud = Canvas("HUD");
    // Has no image, so Inner itself can't be hit and the contest is between Under and Later.
    GameObject* inner = Widget("Inner", hud, {0, 0, 100, 100}, false);
    auto* c = inner->AddComponent<cv::Canvas>();
    // Has no effect while overrideSorting is off: Inner keeps its place in HUD's tree, where Later
    // is the later sibling and wins.
    c->sortingOrder = 5;
    Widget("Under", inner, {0, 0, 100, 100});
    Widget("Later", hud, {0, 0, 100, 100});
    EXPECT_EQ(Top({50, 50}), "Later");
    // Now the 5 counts, and everything in Inner rises above the rest of HUD.
    c->overrideSorting = true;
    EXPECT_EQ(Top({50, 50}), "Under");
}

// The pointer id is a finger id: asking with a touch's list index gives the
// answer for the finger whose id equals that index.
TEST_F(Events, PointerOverIsAskedByFingerId) {
    GameObject* hud = Canvas("HUD");
    Widget("Button", hud, {100, 100, 100, 100});
    // Finger 3 touches down first, so list index 0 and finger id 0 mean different touches. Events
    // at 0.01 arrive in the first frame and those at 0.03 in the second.
    Script(R"({"t": 0.01, "touch": {"finger": 3, "phase": "began", "x": 150, "y": 150}}
{"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 900, "y": 500}}
{"t": 0.01, "mouse": {"x": 120, "y": 120}}
{"t": 0.03, "touch": {"finger": 3, "phase": "ended"}}
{"t": 0.03, "mouse": {"x": 900, "y": 120}})");
    Frames(1);
    // If the order were otherwise, the checks below couldn't tell an index from an id.
    ASSERT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_TRUE(events.IsPointerOverGameObject(3));
    // Finger 0 is down at (900, 500), well off the button.
    EXPECT_FALSE(events.IsPointerOverGameObject(0)) << "finger 0, not the touch at index 0";
    EXPECT_FALSE(events.IsPointerOverGameObject(1)) << "no finger 1";
    EXPECT_TRUE(events.IsPointerOverGameObject(-1)) << "the mouse";
    Frames(1);
    // The ended event carries no position, so the finger's last one, (150, 150), still counts for
    // this frame.
    EXPECT_TRUE(events.IsPointerOverGameObject(3)) << "still over where it lifted";
    EXPECT_FALSE(events.IsPointerOverGameObject(-1));
    Frames(1);
    EXPECT_FALSE(events.IsPointerOverGameObject(3)) << "gone once the touch is gone";
}

// Press and release pair up on the object that took the press; a click only
// when released over it.
TEST(EventsPairing, PressReleaseAndClick) {
    struct Case {
        const char* what;
        // One JSON event per line. A touch event without x and y stays where the finger last was.
        const char* script;
        // Probe events in the order they came. In the second case the finger moves from A to B:
        // A:exit and B:enter follow the position, while A:drag and A:up go to A because it took
        // the press. B gets its exit once the touch is gone.
        const char* journal;
    } cases[] = {
        {"tap on A",
         R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 150, "y": 150}}
{"t": 0.03, "touch": {"finger": 0, "phase": "ended"}})",
         "A:enter A:down A:up A:click A:exit"},
        {"press on A, release on B: A gets the release, nobody the click",
         R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 150, "y": 150}}
{"t": 0.03, "touch": {"finger": 0, "phase": "moved", "x": 350, "y": 150}}
{"t": 0.05, "touch": {"finger": 0, "phase": "ended"}})",
         "A:enter A:down A:exit B:enter A:drag A:up B:exit"},
        {"out and back onto A before release",
         R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 150, "y": 150}}
{"t": 0.03, "touch": {"finger": 0, "phase": "moved", "x": 600, "y": 150}}
{"t": 0.05, "touch": {"finger": 0, "phase": "moved", "x": 160, "y": 150}}
{"t": 0.07, "touch": {"finger": 0, "phase": "ended"}})",
         "A:enter A:down A:exit A:drag A:enter A:drag A:up A:click A:exit"},
        {"press on nothing, release on A",
         R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 600, "y": 150}}
{"t": 0.03, "touch": {"finger": 0, "phase": "moved", "x": 150, "y": 150}}
{"t": 0.05, "touch": {"finger": 0, "phase": "ended"}})",
         "A:enter A:exit"},
        {"cancelled on A: released, not clicked",
         R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 150, "y": 150}}
{"t": 0.03, "touch": {"finger": 0, "phase": "cancelled"}})",
         "A:enter A:down A:up A:exit"},
        {"press on A's label reaches A",
         R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 105, "y": 105}}
{"t": 0.03, "touch": {"finger": 0, "phase": "ended"}})",
         "A:enter A:down A:up A:click A:exit"},
        {"two fingers: each release goes to its own press",
         R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 150, "y": 150}}
{"t": 0.01, "touch": {"finger": 1, "phase": "began", "x": 350, "y": 150}}
{"t": 0.03, "touch": {"finger": 1, "phase": "ended", "x": 150, "y": 150}}
{"t": 0.05, "touch": {"finger": 0, "phase": "ended"}})",
         // Finger 1 slides onto A and lifts there: its release goes to B, no click.
         "A:enter A:down B:enter B:down B:exit A:enter B:up A:exit A:up A:click A:exit"},
        {"mouse press and release on A (hover stays)",
         R"({"t": 0.01, "mouse": {"x": 150, "y": 150}}
{"t": 0.03, "mouse": {"button": 0, "down": true}}
{"t": 0.05, "mouse": {"button": 0, "down": false}})",
         "A:enter A:down A:up A:click"},
    };
    for (const Case& c : cases) {
        // A world for each case, so no hover, held press or script time carries over from the last
        // one.
        cvtest::UiWorld ui;
        GameObject* hud = ui.Canvas("HUD");
        // A spans 100 to 200 in x and B 300 to 400, both 100 to 200 in y. So x = 150 is on A, 350
        // on B, and 600 on neither.
        GameObject* a = ui.Widget("A", hud, {100, 100, 100, 100});
        a->AddComponent<PointerProbe>();
        // Sits at A's corner, covering 100 to 120 on screen, and has no probe. The press at (105,
        // 105) lands on it and has to be passed up to A.
        ui.Widget("ALabel", a, {0, 0, 20, 20}, false)->AddComponent<Text>();
        ui.Widget("B", hud, {300, 100, 100, 100})->AddComponent<PointerProbe>();
        ui.Script(c.script);
        // Runs past the latest event, at 0.07, so that the exit following a lifted touch is in the
        // journal too.
        ui.Frames(6);
        EXPECT_EQ(PointerProbe::Journal(), c.journal) << c.what;
    }
}

// A mouse that stays put follows what changes under it: the next frame's hover and
// IsPointerOverGameObject answer as a moving mouse's would, whatever the change.
TEST_F(Events, AStillMouseFollowsTheWidgetsChangingUnderIt) {
    GameObject* low = Canvas("Low");
    GameObject* high = Canvas("High", 1);
    GameObject* a = Widget("A", low, {100, 100, 100, 100});
    GameObject* b = Widget("B", high, {100, 100, 100, 100});
    a->AddComponent<PointerProbe>();
    b->AddComponent<PointerProbe>();
    // B covers the same rectangle on the higher canvas, so it has to be hidden for the mouse to
    // find A first.
    b->SetActive(false);
    Script(R"({"t": 0.01, "mouse": {"x": 150, "y": 150}})");
    Frames(3);
    ASSERT_EQ(PointerProbe::Journal(), "A:enter");
    // The steps run in order, and each starts from what the ones before left. Once A stops being a
    // raycast target it stays so, which is why later steps that take B away leave nothing under
    // the mouse.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* journal;
        bool over;
    } steps[] = {
        {"shown on top", [&] { b->SetActive(true); }, "A:exit B:enter", true},
        {"its canvas sorted below, a field written",
         [&] { high->GetComponent<cv::Canvas>()->sortingOrder = -1; }, "B:exit A:enter", true},
        {"no longer a raycast target, a field written",
         [&] { a->GetComponent<Image>()->raycastTarget = false; }, "A:exit B:enter", true},
        {"moved away",
         [&] {
             b->transform()->SetPosition({600, 600, 0});
         },
         "B:exit", false},
        {"moved back",
         [&] {
             b->transform()->SetPosition({100, 100, 0});
         },
         "B:enter", true},
        {"resized away",
         [&] {
             // B shrinks towards its corner at (100, 100) and ends at 110, short of the mouse at
             // 150.
             b->GetComponent<RectTransform>()->SetSizeDelta({10, 10});
         },
         "B:exit", false},
        {"resized back",
         [&] {
             b->GetComponent<RectTransform>()->SetSizeDelta({100, 100});
         },
         "B:enter", true},
        {"graphic disabled", [&] { b->GetComponent<Image>()->SetEnabled(false); }, "B:exit", false},
        {"graphic enabled", [&] { b->GetComponent<Image>()->SetEnabled(true); }, "B:enter", true},
        {"canvas disabled", [&] { high->GetComponent<cv::Canvas>()->SetEnabled(false); }, "B:exit",
         false},
        {"canvas enabled", [&] { high->GetComponent<cv::Canvas>()->SetEnabled(true); }, "B:enter",
         true},
        {"destroyed", [&] { world.Destroy(b); }, "", false},
    };
    for (const Step& s : steps) {
        // Cleared first, so the journal holds what this one change caused.
        PointerProbe::journal.clear();
        s.change();
        // The script has no more input, so the hover has to be worked out again from the widgets
        // alone, within one frame.
        Frames(1);
        EXPECT_EQ(PointerProbe::Journal(), s.journal) << s.what;
        // A destroyed widget is sent no exit, so in the last step this answer is what shows that
        // the hover ended.
        EXPECT_EQ(events.IsPointerOverGameObject(-1), s.over) << s.what;
        // Two more frames with nothing changed catch an enter or exit that repeats.
        Frames(2);
        EXPECT_EQ(PointerProbe::Journal(), s.journal) << s.what << ": nothing more while still";
    }
}

// The same deep in one tree, where what changes is above or beside the widget under the
// mouse while the rest of the tree stays as it was.
TEST_F(Events, AStillMouseFollowsChangesAboveAndBesideIt) {
    GameObject* hud = Canvas("HUD");
    // Panel and Row have no image: they position what is inside them but can't be hit themselves.
    GameObject* panel = Widget("Panel", hud, {0, 0, 1280, 720}, false);
    GameObject* row = Widget("Row", panel, {100, 100, 400, 100}, false);
    // Positions add up through the parents: B spans 100 to 200 on screen and D 150 to 250. The
    // mouse at x = 125 is over B alone.
    GameObject* b = Widget("B", row, {0, 0, 100, 100});
    GameObject* d = Widget("D", row, {50, 0, 100, 100});  // drawn after B, beside the mouse
    GameObject* other = Widget("Other", panel, {600, 600, 50, 50});
    b->AddComponent<PointerProbe>();
    d->AddComponent<PointerProbe>();
    Script(R"({"t": 0.01, "mouse": {"x": 125, "y": 150}})");
    Frames(3);
    ASSERT_EQ(PointerProbe::Journal(), "B:enter");
    auto rect = [](GameObject* g) { return g->GetComponent<RectTransform>(); };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* journal;
        bool over;
    } steps[] = {
        {"another widget moved",
         [&] {
             // A change elsewhere in the tree must not make B leave and enter again.
             other->transform()->SetPosition({900, 600, 0});
         },
         "", true},
        {"its row moved away",
         [&] {
             // B isn't touched itself; it moves because its parent does, and its hover must
             // follow.
             row->transform()->SetPosition({700, 300, 0});
         },
         "B:exit", false},
        {"its row moved back",
         [&] {
             // Relative to Panel, which is at the origin, so Row returns to where it started.
             rect(row)->SetAnchoredPosition({100, 100});
         },
         "B:enter", true},
        {"the sibling drawn after it slid under the mouse",
         [&] {
             // D now spans 100 to 200 like B, and the one drawn later takes the mouse. The next
             // step changes just that order, with both rectangles left in place.
             rect(d)->SetAnchoredPosition({0, 0});
         },
         "B:exit D:enter", true},
        {"that sibling put first, below it", [&] { d->transform()->SetAsFirstSibling(); },
         "D:exit B:enter", true},
        {"the panel above moved by its layout",
         [&] {
             // The change is two levels above B: Row and B are carried 400 along y, away from the
             // mouse.
             rect(panel)->SetAnchoredPosition({0, 400});
         },
         "B:exit", false},
        {"and back",
         [&] {
             rect(panel)->SetAnchoredPosition({0, 0});
         },
         "B:enter", true},
    };
    for (const Step& s : steps) {
        // As in the test before, each step is judged by its own events, and later steps rely on
        // earlier ones having put things back.
        PointerProbe::journal.clear();
        s.change();
        Frames(1);
        EXPECT_EQ(PointerProbe::Journal(), s.journal) << s.what;
        EXPECT_EQ(events.IsPointerOverGameObject(-1), s.over) << s.what;
    }
}
