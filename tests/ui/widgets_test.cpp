/*
 * Exercises the standard widgets and the data bindings that connect them to game code. A binding
 * is parsed from JSON, a widget fires its event from scripted input or a direct call, and the
 * probe on the "Settings" object writes a preference that the test reads back. Preferences outlive
 * a single world, so the fixture clears them on both sides of each of its tests. Steps last 0.02
 * s, and the script times are chosen to fall inside a particular step.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/ui/ui_test_util.h"

using namespace cv;

namespace {

// The context starts at "/onClick", so an error in the first binding's argument is reported as
// "/onClick/0/arg".
UiEvent Bindings(const std::string& json) {
    UiEvent e;
    ReadField(Json::parse(json), e, LoadContext("scene.json", "/onClick"));
    return e;
}

struct Widgets : ::testing::Test, cvtest::UiWorld {
    // Canvas comes from the UiWorld base, which is built before this member, so the world already
    // exists here.
    GameObject* hud = Canvas("HUD");
    void SetUp() override {
        Prefs::DeleteAll();
        world.CreateObject("Settings")->AddComponent<cvtest::UiPrefProbe>();
    }
    void TearDown() override { Prefs::DeleteAll(); }
};

}  // namespace

// There is no world here: class, call and argument are checked while loading, but the object's
// name is not looked up until the event fires.
TEST(UiBindings, BadBindingsAreLoadErrors) {
    struct Case {
        const char* json;
        const char* pointer;
    } cases[] = {
        {R"([{"component": "UiPrefProbe", "call": "Ping"}])", "/onClick/0/object"},
        {R"([{"object": 3, "call": "Ping"}])", "/onClick/0/object"},
        {R"([{"object": "Settings"}])", "/onClick/0/call"},
        {R"([{"object": "Settings", "call": "Ping", "after": 1}])", "/onClick/0/after"},
        {R"([{"object": "Settings", "component": "NoSuchClass", "call": "Ping"}])",
         "/onClick/0/component"},
        {R"([{"object": "Settings", "component": "UiPrefProbe", "call": "Pong"}])",
         "/onClick/0/call"},
        {R"([{"object": "Settings", "component": "UiPrefProbe", "call": "Ping", "arg": 1}])",
         "/onClick/0/arg"},
        {R"([{"object": "Settings", "component": "UiPrefProbe", "call": "Write"}])",
         "/onClick/0/arg"},
        {R"([{"object": "Settings", "component": "UiPrefProbe", "call": "Write", "arg": "x"}])",
         "/onClick/0/arg"},
        {R"([{"object": "Settings", "component": "UiPrefProbe", "call": "Name", "arg": 2}])",
         "/onClick/0/arg"},
        {R"([{"object": "S", "call": "Write", "arg": 1, "dynamic": true}])", "/onClick/0/arg"},
    };
    for (const Case& c : cases) {
        try {
            Bindings(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << c.json << "\n" << e.what();
            EXPECT_EQ(e.file(), "scene.json");
        }
    }
}

// The target is looked up by name when the event fires: the first active object.
TEST_F(Widgets, BindingsResolveTheirObjectWhenTheyRun) {
    UiEvent e = Bindings(R"([
        {"object": "Late", "component": "UiPrefProbe", "call": "Write", "arg": 4},
        {"object": "Settings", "call": "Name", "arg": "pilot"},
        {"object": "Settings", "component": "UiPrefProbe", "call": "Volume", "dynamic": true}])");
    cvtest::LogCapture log;
    // The first binding finds no target and logs it; the two after it must still run. 0.25 reaches
    // Volume because that binding is dynamic, while "pilot" is fixed in the data.
    e.Invoke(OpArg(0.25f));
    EXPECT_TRUE(log.Has("no active object \"Late\""));
    EXPECT_EQ(Prefs::GetString("UiName"), "pilot") << "no component: every component with it";
    EXPECT_EQ(Prefs::GetFloat("UiVolume"), 0.25f);

    GameObject* off = world.CreateObject("Late");
    off->AddComponent<cvtest::UiPrefProbe>();
    // Created first but inactive, so the lookup has to pass over it to the second "Late".
    off->SetActive(false);
    world.CreateObject("Late")->AddComponent<cvtest::UiPrefProbe>();
    int calls = 0;
    e.AddListener([&](const OpArg&) { ++calls; });
    e.Invoke(OpArg(0.5f));
    EXPECT_EQ(Prefs::GetInt("UiTapped"), 4);
    // The listener was added after the first Invoke, so it has seen just the second.
    EXPECT_EQ(calls, 1);
    UiEvent copy = e;
    EXPECT_EQ(copy.listenerCount(), 0u) << "code listeners stay with their widget";
    EXPECT_EQ(copy.bindings.size(), 3u);
}

// A scripted tap presses and releases a button; its binding writes a preference.
TEST_F(Widgets, TapClicksAButtonWhoseBindingWritesAPreference) {
    auto* start = Widget("UI_Start", hud, {600, 50, 80, 40})->AddComponent<Button>();
    start->onClick = Bindings(R"([{"object": "Settings", "component": "UiPrefProbe",
                                   "call": "Write", "arg": 5}])");
    auto* locked = Widget("UI_Locked", hud, {700, 50, 80, 40})->AddComponent<Button>();
    // Shares the binding, so a click that got through to the locked button would write the same
    // key and fail the check below.
    locked->onClick = start->onClick;
    locked->interactable = false;
    Script(R"({"t": 0.01, "tap": "UI_Locked"}
{"t": 0.05, "tap": "UI_Start"})");
    // Covers press and release of the first tap, at 0.01. The second, at 0.05, is pressed in the
    // third step and released in the fourth, and the click comes with the release.
    Frames(2);
    EXPECT_FALSE(Prefs::HasKey("UiTapped")) << "not interactable";
    Frames(1);
    EXPECT_FALSE(Prefs::HasKey("UiTapped")) << "pressed, not yet released";
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("UiTapped"), 5);
}

TEST_F(Widgets, SliderFollowsThePointerAndReportsChanges) {
    GameObject* go = Widget("Volume", hud, {100, 100, 200, 20});
    auto* fill = Widget("Fill", go, {0, 0, 0, 0})->GetComponent<RectTransform>();
    // With a size delta of zero the fill is exactly its anchored span, so the slider can size it
    // by moving anchorMax alone.
    fill->SetAnchors({0, 0}, {1, 1});
    auto* s = go->AddComponent<Slider>();
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->fillRect = fill;
    s->onValueChanged = Bindings(
        R"([{"object": "Settings", "component": "UiPrefProbe", "call": "Volume", "dynamic": true}])");
    Script(R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 160, "y": 110}}
{"t": 0.03, "touch": {"finger": 0, "phase": "moved", "x": 900, "y": 400}}
{"t": 0.05, "touch": {"finger": 0, "phase": "ended"}})");
    Frames(1);
    // (160 - 100) / 200 is 0.3, and 0.3 of the range 0 to 10 is 3.
    EXPECT_EQ(s->value, 3) << "0.3 of the way, whole numbers";
    EXPECT_EQ(Prefs::GetFloat("UiVolume"), 3.0f);
    EXPECT_EQ(fill->anchorMax().x, 0.3f);
    Frames(2);
    EXPECT_EQ(s->value, 10) << "dragged past the end: clamped";
    EXPECT_EQ(fill->screenRect().width, 200);
    // Removed so that the key's presence afterwards shows whether SetValue reported.
    Prefs::DeleteKey("UiVolume");
    s->SetValue(12);
    EXPECT_FALSE(Prefs::HasKey("UiVolume")) << "already at the top: no change, no report";
    // Clamped to 0, which differs from 10, so this one is reported.
    s->SetValue(-1);
    EXPECT_EQ(Prefs::GetFloat("UiVolume"), 0.0f);
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject* go = Widget("Vibrate", hud, {100, 100, 40, 40});
    auto* mark = Widget("Check", go, {5, 5, 30, 30})->GetComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    t->checkmark = mark;
    t->onValueChanged = Bindings(
        R"([{"object": "Settings", "component": "UiPrefProbe", "call": "Vibrate", "dynamic": true}])");
    Script(R"({"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 120, "y": 120}}
{"t": 0.03, "touch": {"finger": 0, "phase": "ended"}})");
    Frames(2);
    // One full click turns it off, so a toggle starts on.
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(mark->enabled());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("UiVibrate", -1), 0);
    t->SetIsOn(true);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(Prefs::GetInt("UiVibrate"), 1);
    t->SetIsOnWithoutNotify(false);
    // Still 1 although the toggle is now off: the quiet setter does not run the bindings.
    EXPECT_EQ(Prefs::GetInt("UiVibrate"), 1);
}

TEST_F(Widgets, ScrollbarCentresItsHandleOnThePointer) {
    GameObject* go = Widget("Scrollbar", hud, {0, 0, 20, 500});
    auto* handle = Widget("Handle", go, {0, 0, 0, 0})->GetComponent<RectTransform>();
    auto* sb = go->AddComponent<Scrollbar>();
    sb->direction = UiDirection::BottomToTop;
    sb->size = 0.2f;
    sb->handleRect = handle;
    // The handle is 0.2 of 500, or 100 long, so its centre travels from 50 to 450 and the value is
    // (y - 50) / 400. At 150 that gives 0.25; 10 and 490 lie beyond the ends and clamp.
    struct Case {
        float y, value;
    } cases[] = {{250, 0.5f}, {50, 0}, {10, 0}, {450, 1}, {490, 1}, {150, 0.25f}};
    for (const Case& c : cases) {
        PointerEventData e;
        e.position = {10, c.y};
        sb->OnPointerDown(e);
        EXPECT_NEAR(sb->value, c.value, 1e-6f) << c.y;
    }
    Rect r = handle->screenRect();
    // The last case left the value at 0.25, and 0.25 of the 400 of travel puts the lower edge at
    // 100.
    EXPECT_NEAR(r.y, 100, 1e-3f);
    EXPECT_NEAR(r.height, 100, 1e-3f);
    sb->numberOfSteps = 3;
    sb->SetValue(0.3f);
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    EXPECT_EQ(sb->value, 0.5f);
}

TEST_F(Widgets, GuiLabelsLastOneFrame) {
    GUI::Label({10, 20, 400, 40}, "FPS:60.00", {30, Color::Red(), TextAnchor::UpperLeft});
    EXPECT_EQ(GUI::labels().size(), 1u);
    // GUI rectangles measure y down from the top, so the lower edge is at 720 - 20 - 40 = 660 from
    // the bottom.
    EXPECT_EQ(GUI::ToBottomLeft({10, 20, 400, 40}, 720), (Rect{10, 660, 400, 40}));
    Frames(1);
    EXPECT_TRUE(GUI::labels().empty());
}
