// The desktop mapping: mouse, keys and gamepad into touches, keys and messages.
#include "engine/platform/desktop_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "tests/input/input_test_util.h"

using namespace cv;
using cvtest::Touches;
using E = cv::DesktopEvent;

namespace {

// The HUD as the tests lay it out: both sticks have a radius of 80 pixels.
class Hud : public WidgetLocator {
  public:
    // Tests erase or add entries between steps to hide or show a widget. The two "Distance"
    // entries sit 80 pixels to the right of and above their stick centres. The transparent
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, Vec2, std::less<>> at = {
        {"UI_PlayerMove", {200, 150}},     {"UI_rockerDistance", {280, 150}},
        {"UI_PlayerTowards", {1000, 150}}, {"UI_frontsightDistance", {1000, 230}},
        {"UI_sightFireLeft", {1100, 300}}, {"UI_Reload", {1100, 400}},
        {"UI_Zoom", {1000, 500}},          {"UI_Auto_Sight", {1100, 500}}};
    // An absent name gives nullopt, which is how a test says that a widget is not on screen.
    std::optional<Vec2> LocateWidget(std::string_view name) override {
        auto it = at.find(name);
        return it == at.end() ? std::nullopt : std::optional<Vec2>(it->second);
    }
};

// One input system with a desktop mapping as its source, driven a frame at a time. The system owns
// the mapping and desk only borrows it, so desk is valid as long as input is. hud is declared
// before input and so outlives it, which matters because both the mapping and the system are given
// its address.
struct Desk {
    Hud hud;
    InputSystem input;
    DesktopInput* desk;
    int n = 0;
    explicit Desk(DesktopBindings b = DesktopBindings::Defaults()) {
        // AddSource hands back the source as its base type; the cast holds because the object was
        // made as a DesktopInput on this very line.
        desk = static_cast<DesktopInput*>(&input.AddSource(std::make_unique<DesktopInput>(b)));
        desk->SetLocator(&hud);
        input.SetWidgetLocator(&hud);
    }
    // Feeds the events, then runs one update. Because n is raised before use, frames fall at 0.02,
    // 0.04, 0.06 and so on, and the script test below counts on those times. An empty list still
    // advances a frame. The result lists each touch as finger:phase(x,y), with +(dx,dy) after a
    // move.
    std::string Step(std::initializer_list<DesktopEvent> events = {}) {
        for (const DesktopEvent& e : events) desk->Feed(e);
        input.Update(0.02 * ++n);
        return Touches();
    }
};

// Records what a source pushes, for actions with no touch to show.
struct Recorder : InputFeed {
    std::vector<InputAction> got;
    void Push(InputAction a) override { got.push_back(std::move(a)); }
};

TEST(DesktopInput, LeftMouseIsFingerZero) {
    Desk d;
    EXPECT_EQ(d.Step({E::MouseButton(0, true, {10, 20})}), "0:began(10,20)");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Two motions in one frame become one move to the last position. Its delta runs from the
    // previous frame's place: 18 - 10 = 8 and 30 - 20 = 10.
    EXPECT_EQ(d.Step({E::MouseMotion({15, 22}, {5, 2}), E::MouseMotion({18, 30}, {3, 8})}),
              "0:moved(18,30)+(8,10)");
    EXPECT_EQ(Input::mousePosition(), (Vec3{18, 30, 0}));
    EXPECT_EQ(d.Step({E::MouseButton(0, false, {18, 30})}), "0:ended(18,30)");
    EXPECT_EQ(d.Step({E::MouseMotion({40, 40}, {22, 10})}), "") << "no finger without a button";
}

TEST(DesktopInput, MovementKeysHoldAFingerOnTheStickRim) {
    Desk d;
    // The finger goes down on the rim at once, 150 + 80 = 230, and not at the centre first; y
    // grows upwards.
    EXPECT_EQ(d.Step({E::KeyEvent(Key::W, true)}), "20:began(200,230)");
    EXPECT_TRUE(Input::GetKey(Key::W)) << "the key still reaches the game";
    EXPECT_EQ(d.Step({E::KeyEvent(Key::W, true)}), "20:stationary(200,230)") << "repeats ignored";
    d.Step({E::KeyEvent(Key::RightArrow, true)});  // arrows and WASD mix
    const Touch* t = Input::FindTouch(DesktopInput::kMoveFinger);
    ASSERT_NE(t, nullptr);
    // A diagonal is scaled back to the circle: 80 / sqrt(2) = 56.5685 on each axis, so two keys
    // push the stick no further than one. Without that the finger would be at (280,230).
    EXPECT_NEAR(t->position.x, 200 + 56.5685f, 1e-3);
    EXPECT_NEAR(t->position.y, 150 + 56.5685f, 1e-3);
    d.Step({E::KeyEvent(Key::S, true)});  // up and down cancel: due right
    // Touches() still reports the frame that the last Step made. The delta is measured from the
    // diagonal: 280 - 256.568542 = 23.431458 and 150 - 206.568542 = -56.568542.
    EXPECT_EQ(Touches(), "20:moved(280,150)+(23.431458,-56.568542)");
    // With all keys let go in one frame the finger lifts where it was; it does not slide back to
    // the centre first.
    EXPECT_EQ(d.Step({E::KeyEvent(Key::W, false), E::KeyEvent(Key::S, false),
                      E::KeyEvent(Key::RightArrow, false)}),
              "20:ended(280,150)");
    d.hud.at.erase("UI_PlayerMove");  // no stick on screen: nothing to hold
    EXPECT_EQ(d.Step({E::KeyEvent(Key::A, true)}), "");
    EXPECT_TRUE(Input::GetKey(Key::A));
}

TEST(DesktopInput, RightMouseDragsTheAimFingerByRawMotion) {
    Desk d;
    // The finger starts at the aim stick's centre, wherever the mouse is.
    EXPECT_EQ(d.Step({E::MouseButton(1, true, {640, 360})}), "21:began(1000,150)");
    // Motion adds up whatever the frame time; past 1.5 radii it stops at 120 pixels.
    d.Step({E::MouseMotion({650, 360}, {30, 0}), E::MouseMotion({660, 360}, {30, 0})});
    EXPECT_EQ(Touches(), "21:moved(1060,150)+(60,0)");
    // 1060 + 300 would be 1360, but the limit is 1000 + 120 = 1120, so the reported delta is 60
    // and not 300.
    d.Step({E::MouseMotion({900, 360}, {300, 0})});
    EXPECT_EQ(Touches(), "21:moved(1120,150)+(60,0)");
    EXPECT_EQ(d.Step({E::MouseButton(1, false, {900, 360})}), "21:ended(1120,150)");

    // In the sight view there is no aim area: the finger starts under the
    // mouse and roams freely, so the view turns by the raw motion.
    d.hud.at.erase("UI_PlayerTowards");
    EXPECT_EQ(d.Step({E::MouseButton(1, true, {640, 360})}), "21:began(640,360)");
    // The mouse position stays at (640,360) here, so the move can only come from the raw motion:
    // 640 + 500 = 1140 and 360 - 40 = 320. An offset of 500 also shows that the 120 pixel limit
    // does not apply without an aim widget.
    d.Step({E::MouseMotion({640, 360}, {500, -40})});
    EXPECT_EQ(Touches(), "21:moved(1140,320)+(500,-40)");
}

TEST(DesktopInput, TheLookFingerKeepsOffWidgetsAndTheEdge) {
    // The expected coordinates below rest on this screen size: (640,360) is its centre and x =
    // 1280 its right edge.
    Device::Reset();  // 1280 x 720
    Desk d;
    d.hud.at.erase("UI_PlayerTowards");                        // the sight view
    // The test answers true where a finger must not go down. The mapping asks it about the
    // finger's own place too, not just the mouse's, as the later steps show.
    d.desk->SetPointerTest([](Vec2 p) { return p.x < 100; });  // a button bar on the left
    EXPECT_EQ(d.Step({E::MouseButton(1, true, {50, 50})}), "21:began(640,360)")
        << "not on the button under the mouse";
    d.Step({E::MouseMotion({60, 50}, {600, 0})});
    // 640 + 600 = 1240 is still short of the edge at 1280, so the same finger goes on.
    EXPECT_EQ(Touches(), "21:moved(1240,360)+(600,0)");
    // Past the edge: that finger lifts where it was and a fresh one starts.
    EXPECT_EQ(d.Step({E::MouseMotion({70, 50}, {100, 0})}), "21:ended(1240,360) 19:began(640,360)");
    // 640 - 700 = -60 meets the p.x < 100 test, so the finger is swapped again. The ids 21 and 19
    // take turns because the old finger's end and the new one's beginning share a frame and need
    // different ids. The motion that caused the swap is dropped: the new finger begins at the
    // centre, not at an offset from it.
    d.Step({E::MouseMotion({70, 50}, {-700, 0})});  // onto the button bar
    EXPECT_EQ(Touches(), "19:ended(640,360) 21:began(640,360)");
    // Later motion counts from the fresh start: 640 - 20 = 620 and 360 + 5 = 365.
    d.Step({E::MouseMotion({70, 50}, {-20, 5})});
    EXPECT_EQ(Touches(), "21:moved(620,365)+(-20,5)");
    EXPECT_EQ(d.Step({E::MouseButton(1, false, {70, 50})}), "21:ended(620,365)");
}

TEST(DesktopInput, ActionsHoldTapOrSend) {
    Desk d;
    int fire = DesktopInput::kHoldFinger;  // "fire" is the first action by name
    d.Step({E::KeyEvent(Key::Space, true)});
    // The next line dereferences the result, so a missing touch has to stop the test here.
    ASSERT_NE(Input::FindTouch(fire), nullptr);
    // "fire" has more than one candidate widget; with UI_sightFire absent the finger goes to
    // UI_sightFireLeft at (1100,300).
    EXPECT_EQ(Input::FindTouch(fire)->position, (Vec2{1100, 300})) << "UI_sightFire is hidden";
    d.hud.at["UI_sightFire"] = {900, 500};  // the sight view's button wins from now on
    d.Step({E::KeyEvent(Key::Space, false)});
    EXPECT_EQ(Input::FindTouch(fire)->phase, TouchPhase::Ended);
    // The trigger drives the same action as Space and so uses the same finger id. This new press
    // looks the widget up again and finds the one added above.
    d.Step({E::Pad(PadButton::RightTrigger, true)});
    EXPECT_EQ(Input::FindTouch(fire)->position, (Vec2{900, 500}));

    // A second mapping, outside any InputSystem, is polled straight into the recorder, so its
    // actions can be read just as they were pushed.
    Recorder rec;
    DesktopInput src;
    src.SetLocator(&d.hud);
    // Actions come out in the order of the key presses, not by action name: R's tap precedes
    // Escape's send although "pause" sorts before "reload".
    for (Key k : {Key::R, Key::Escape, Key::Z, Key::Tab}) src.Feed(E::KeyEvent(k, true));
    src.Poll(0, rec);
    std::vector<std::string> what;
    // Actions that are neither a tap nor a send match no get_if and are left out of the
    // comparison.
    for (const InputAction& a : rec.got) {
        if (auto* t = std::get_if<TapAction>(&a)) what.push_back("tap " + t->widget);
        if (auto* s = std::get_if<SendAction>(&a))
            what.push_back("send " + s->object + s->component + "." + s->message);
    }
    EXPECT_EQ(what, (std::vector<std::string>{"tap UI_Reload", "send UI_Canvas.GamePush",
                                              "tap UI_Zoom", "tap UI_Auto_Sight"}));
}

TEST(DesktopInput, TwoKeysOnOneActionAndLosingFocus) {
    Desk d;
    int fire = DesktopInput::kHoldFinger;
    DesktopBindings b = DesktopBindings::Defaults();
    // Only the keys change; the action keeps its default widgets and gamepad buttons.
    b.actions["fire"].keys = {Key::Space, Key::Return};
    d.desk->SetBindings(b);
    d.Step({E::KeyEvent(Key::Space, true), E::KeyEvent(Key::Return, true),
            E::KeyEvent(Key::D, true), E::MouseButton(0, true, {5, 5})});
    // An action is held while at least one of its keys is down, so letting go of Space alone must
    // not lift the finger.
    d.Step({E::KeyEvent(Key::Space, false)});
    EXPECT_EQ(Input::FindTouch(fire)->phase, TouchPhase::Stationary) << "Return still holds it";
    // Alt-tab away: everything held lets go, so nothing sticks down.
    EXPECT_EQ(d.Step({E::Focus()}), "22:ended(1100,300) 0:ended(5,5) 20:ended(280,150)");
    // No key-up or button-up was fed for these. Losing focus has to release the plain key and
    // button state as well as the touches.
    EXPECT_FALSE(Input::GetKey(Key::D));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// A script's key and mouse lines go through the mapping as real ones do: "w"
// walks, Esc pauses, a right-button drag aims. A recording keeps those lines,
// not the touches and sends they made, so a replay through the mapping gives
// the same frames (a doubled touch or a second pause would show); what the
// gamepad made is recorded as its touches.
TEST(DesktopInput, ScriptKeysAndMouseAreMappedAndARecordingReplays) {
    // Frames fall at 0.02, 0.04, 0.06, 0.08 and 0.10, so each of the four times used here lands in
    // a frame of its own and the fifth frame has no input. The 0.03 line gives only a position, so
    // its motion is worked out as 700 - 640 = 60; the 0.05 line gives the motion itself.
    const std::string script = R"(
{"t": 0.01, "key": "w", "down": true}
{"t": 0.01, "mouse": {"button": 1, "down": true, "x": 640, "y": 360}}
{"t": 0.03, "mouse": {"x": 700, "y": 360}}
{"t": 0.05, "key": "escape"}
{"t": 0.05, "mouse": {"dx": 30, "dy": -10}}
{"t": 0.07, "key": "w", "down": false}
{"t": 0.07, "mouse": {"button": 1, "down": false}}
)";
    // Finger 22 is not in the script: it comes from the gamepad trigger that run() feeds when
    // recording. The empty last frame would show a touch that was left held.
    const std::vector<std::string> expected = {
        "21:began(1000,150) 20:began(200,230)",
        "21:moved(1060,150)+(60,0) 20:stationary(200,230) 22:began(1100,300)",
        "21:moved(1090,140)+(30,-10) 20:stationary(200,230) 22:stationary(1100,300)",
        "21:ended(1090,140) 20:ended(200,230) 22:ended(1100,300)",
        "",
    };
    // The process id keeps test runs at the same time from sharing a file.
    auto file = std::filesystem::temp_directory_path() /
                ("cv_desktop_record_" + std::to_string(::getpid()) + ".jsonl");
    struct Run {
        std::vector<std::string> frames;
        size_t pauses = 0;
        Json state;
    };
    // Plays a script through a fresh Desk and collects what the game would see. The Desk is local,
    // so it is gone before the recording is read back, and the state has to be taken before the
    // return.
    auto run = [&](InputScript s, bool record) {
        Desk d;
        cvtest::LogCapture log;
        d.input.AddScript(std::move(s)).SetMapping(d.desk);
        if (record) d.input.StartRecording(file);
        Run r;
        for (size_t i = 0; i < expected.size(); ++i) {
            // Fed just before Step, so the trigger goes down in the second frame and up in the
            // fourth. The replay gets no gamepad events; its finger 22 can only come from the
            // recorded touches.
            if (record && i == 1) d.desk->Feed(E::Pad(PadButton::RightTrigger, true));
            if (record && i == 3) d.desk->Feed(E::Pad(PadButton::RightTrigger, false));
            r.frames.push_back(d.Step());
            // The escape line at 0.05 falls between the frames at 0.04 and 0.06, so the third
            // frame is the one that sees the key go down.
            if (i == 2) {
                EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
            }
        }
        // Each log line that mentions GamePush adds one, so a pause sent twice would count as 2.
        for (const std::string& l : log.lines) r.pauses += l.find("GamePush") != l.npos;
        r.state = InputSystem::StateJson();
        return r;
    };
    const Run first = run(cvtest::Script(script), true);
    EXPECT_EQ(first.frames, expected);
    EXPECT_EQ(first.pauses, 1u);

    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // These are plain substring searches, so they rely on the recording being written without
    // spaces after the colons.
    for (const char* kept : {R"("key":"w")", R"("key":"escape")", R"("dx":30)", R"("finger":22)"}) {
        EXPECT_NE(text.find(kept), text.npos) << kept << " in\n" << text;
    }
    for (const char* left : {R"("finger":20)", R"("finger":21)", R"("send")"}) {
        EXPECT_EQ(text.find(left), text.npos) << left << " in\n" << text;
    }

    const Run again = run(InputScript::Load(file), false);
    EXPECT_EQ(again.frames, expected);
    EXPECT_EQ(again.pauses, 1u);
    EXPECT_EQ(again.state, first.state);
    std::filesystem::remove(file);
}

TEST(DesktopInput, GamepadSticksPastTheDeadZone) {
    Desk d;
    EXPECT_EQ(d.Step({E::Axis(PadAxis::LeftX, 0.2f)}), "") << "inside the dead zone";
    // The move finger begins on the rim, but the aim finger begins at its centre even at full tilt
    // and reaches its place one frame later.
    d.Step({E::Axis(PadAxis::LeftX, 1), E::Axis(PadAxis::RightY, 1)});
    EXPECT_EQ(Touches(), "20:began(280,150) 21:began(1000,150)");
    // The zone ends at 0.25: (0.625 - 0.25) / (1 - 0.25) = 0.5, and half of 80 is 40, hence x =
    // 240. RightY is not fed again, so an axis keeps its last value. The aim finger goes to 150 +
    // 76 = 226, short of the rim at 230.
    d.Step({E::Axis(PadAxis::LeftX, 0.625f)});  // half way between the zone and full tilt
    EXPECT_EQ(Touches(), "20:moved(240,150)+(-40,0) 21:moved(1000,226)+(0,76)")
        << "full tilt aims inside the rim: the trigger fires, not the stick";
    // A value inside the dead zone lets go just as zero does, and each finger lifts at its last
    // place.
    EXPECT_EQ(d.Step({E::Axis(PadAxis::LeftX, 0), E::Axis(PadAxis::RightY, 0.1f)}),
              "20:ended(240,150) 21:ended(1000,226)");
}

TEST(DesktopBindings, DataOverridesDefaultsAndBadValuesNameTheirPointer) {
    // The context carries the file name and the pointer of the enclosing object; the error
    // pointers below are built on from it.
    LoadContext ctx("settings.json", "/input/desktop");
    DesktopBindings b = DesktopBindings::FromJson(Json::parse(R"({
        "move": {"up": ["i"], "widget": "Stick"},
        "aim": {"mouseButton": "middle", "mouseSpeed": 2},
        "actions": {"reload": {"keys": "t"}, "medkit": {"keys": ["m"], "tap": "UI_Medical"}},
        "uiScale": 1.5})"),
                                                  ctx);
    // A given key list replaces the default one and is not added to it. Index 0 is up and index 1
    // is left.
    EXPECT_EQ(b.moveKeys[0], std::vector<Key>{Key::I});
    EXPECT_EQ(b.moveKeys[1], (std::vector<Key>{Key::A, Key::LeftArrow})) << "untouched";
    EXPECT_EQ(b.moveWidget, "Stick");
    EXPECT_EQ(b.aimMouseButton, 2);
    // Keys may be a single string or a list. Actions merge field by field, so naming the keys
    // leaves the widgets alone.
    EXPECT_EQ(b.actions["reload"].keys, std::vector<Key>{Key::T});
    EXPECT_EQ(b.actions["reload"].widgets, std::vector<std::string>{"UI_Reload"}) << "kept";
    // An action with no default is allowed if it says what it does; here "tap" sets the kind.
    // "jump" in the table below has only keys and is refused.
    EXPECT_EQ(b.actions["medkit"].kind, DesktopAction::Kind::Tap);
    EXPECT_EQ(b.uiScale, 1.5f);

    struct Bad {
        const char* json;
        const char* pointer;
    };
    // The pointer goes as deep as the fault: to the element for a bad entry in a list, to the
    // field for a bad single value, and to the enclosing object when something in it is missing,
    // as with "jump" and the send that has only a message. Unknown names are errors too.
    const Bad bad[] = {
        {R"({"move": {"up": "nokey"}})", "/input/desktop/move/up"},
        {R"({"move": {"sideways": "q"}})", "/input/desktop/move/sideways"},
        {R"({"actions": {"fire": {"keys": ["space", 3]}}})", "/input/desktop/actions/fire/keys/1"},
        {R"({"actions": {"fire": {"pad": "turbo"}}})", "/input/desktop/actions/fire/pad"},
        {R"({"actions": {"jump": {"keys": "j"}}})", "/input/desktop/actions/jump"},
        {R"({"actions": {"pause": {"send": {"message": "GamePush"}}}})",
         "/input/desktop/actions/pause/send"},
        {R"({"aim": {"mouseSpeed": 0}})", "/input/desktop/aim/mouseSpeed"},
        {R"({"uiScale": "big"})", "/input/desktop/uiScale"},
        {R"({"colour": 1})", "/input/desktop/colour"},
    };
    for (const Bad& c : bad) {
        try {
            DesktopBindings::FromJson(Json::parse(c.json), ctx);
            // Reached only when FromJson returns without throwing; the failure is noted and the
            // other cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            EXPECT_EQ(e.file(), "settings.json");
        }
    }
}

// The shipped settings list every key and button of the built-in bindings (Esc and P pause,
// as the README says), so a player's file that names an action's keys replaces exactly those.
TEST(DesktopBindings, TheShippedSettingsKeepEveryDefaultBinding) {
    Resources::SetRoot(CV_SOURCE_DIR "/assets");
    // The empty path means no player file, so this is the shipped settings alone.
    const DesktopBindings shipped = DesktopBindings::Load({});
    const DesktopBindings defaults = DesktopBindings::Defaults();
    // The check goes one way: the shipped lists may hold more than the defaults but not less.
    for (size_t i = 0; i < 4; ++i)
        for (Key k : defaults.moveKeys[i])
            EXPECT_NE(std::find(shipped.moveKeys[i].begin(), shipped.moveKeys[i].end(), k),
                      shipped.moveKeys[i].end())
                << "move " << i << ": " << KeyName(k);
    for (const auto& [name, a] : defaults.actions) {
        // at() throws if the shipped settings lack the action, which fails the test.
        const DesktopAction& s = shipped.actions.at(name);
        for (Key k : a.keys)
            EXPECT_NE(std::find(s.keys.begin(), s.keys.end(), k), s.keys.end())
                << name << ": " << KeyName(k);
        for (PadButton p : a.pad)
            EXPECT_NE(std::find(s.pad.begin(), s.pad.end(), p), s.pad.end()) << name;
    }
    EXPECT_EQ(shipped.actions.at("pause").keys, (std::vector<Key>{Key::Escape, Key::P}));
}

// The player's own file never stops the game: what is wrong keeps its default,
// and the log names the real path with the line and column or the pointer.
TEST(DesktopBindings, APlayersBadSettingsFileKeepsTheDefaultsForWhatIsWrong) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("cv_user_settings_" + std::to_string(::getpid()));
    std::vector<std::string> said;
    int sink = Log::AddSink([&](LogLevel, std::string_view m) { said.emplace_back(m); });
    // Loaded after the sink was added, and said is not cleared before the first count, so that
    // count also shows that the shipped settings load without a message.
    const DesktopBindings defaults = DesktopBindings::Load({});

    // The comma before the brace spoils the whole file, so even the uiScale ahead of it is not
    // applied. The temporary stream closes at the end of the statement, so Load sees the full
    // text.
    std::ofstream(file) << "{\n  \"input\": {\"desktop\": {\"uiScale\": 2,}}\n}\n";
    DesktopBindings b = DesktopBindings::Load(file);
    EXPECT_EQ(b.uiScale, defaults.uiScale);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(file.string() + ": /: line 2, column"), std::string::npos) << said[0];

    said.clear();
    // Two values are wrong, mouseSpeed and the fire key, and each gets its own message. The reload
    // key beside them still applies.
    std::ofstream(file) << R"({"input": {"desktop": {
        "uiScale": 2,
        "aim": {"mouseSpeed": -1},
        "actions": {"reload": {"keys": "t"}, "fire": {"keys": ["nokey"]}}}}})";
    b = DesktopBindings::Load(file);
    EXPECT_EQ(b.uiScale, 2.0f) << "the good parts apply";
    EXPECT_EQ(b.actions["reload"].keys, std::vector<Key>{Key::T});
    EXPECT_EQ(b.mouseSpeed, defaults.mouseSpeed);
    EXPECT_EQ(b.actions["fire"].keys, defaults.actions.at("fire").keys);
    ASSERT_EQ(said.size(), 2u);
    // Joined so that the order of the two messages does not matter.
    const std::string all = said[0] + "\n" + said[1];
    EXPECT_NE(all.find(file.string() + ": /input/desktop/aim/mouseSpeed"), std::string::npos)
        << all;
    EXPECT_NE(all.find(file.string() + ": /input/desktop/actions/fire/keys/0"), std::string::npos)
        << all;

    said.clear();
    // Valid JSON, but not an object: one message and no exception.
    std::ofstream(file) << "[1, 2]";
    b = DesktopBindings::Load(file);
    EXPECT_EQ(said.size(), 1u);
    Log::RemoveSink(sink);
    fs::remove(file);
}

}  // namespace
