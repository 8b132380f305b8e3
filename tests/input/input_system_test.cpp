/*
 * Drives an InputSystem frame by frame without a world and checks what the static Input state
 * reports. Scripts are queued first, each Step applies actions that are due, and the outcome is
 * mostly compared as text built by the shared Touches and Frame helpers. The tests cover how
 * changes to one finger or key spread over frames, taps resolved through a locator, recording and
 * replay, and how many queued actions a frame examines.
 */
#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/input/input_test_util.h"

using namespace cv;
using cvtest::Frame;
using cvtest::Script;
using cvtest::Touches;

namespace {

// Frames of 20 ms at unscaled times 0.02, 0.04, ... as the world would run them.
struct Frames {
    InputSystem input;
    int n = 0;
    // n is raised before use, so the first frame runs at 0.02 and n afterwards is the number of
    // the frame just run.
    void Step() { input.Update(0.02 * ++n); }
};

// Knows a single widget, so taps can be resolved without any UI; other names give nullopt, as a
// widget that cannot be found would.
class FixedLocator : public WidgetLocator {
  public:
    std::optional<Vec2> LocateWidget(std::string_view name) override {
        if (name == "UI_Start") return Vec2{640, 100};
        return std::nullopt;
    }
};

}  // namespace

// A finger keeps its last phase as stationary; a second change to the same
// finger in one frame waits for the next; moves in one frame merge.
TEST(InputSystem, ScriptPhasesAcrossFrames) {
    Frames f;
    f.input.AddScript(Script(R"(
{"t": 0.01, "touch": {"finger": 1, "phase": "began", "x": 100, "y": 100}}
{"t": 0.01, "touch": {"finger": 4, "phase": "began", "x": 300, "y": 300}}
{"t": 0.05, "touch": {"finger": 1, "phase": "moved", "x": 110, "y": 100}}
{"t": 0.05, "touch": {"finger": 1, "phase": "moved", "x": 120, "y": 105}}
{"t": 0.05, "touch": {"finger": 4, "phase": "ended"}}
{"t": 0.07, "touch": {"finger": 2, "phase": "began", "x": 5, "y": 6}}
{"t": 0.07, "touch": {"finger": 2, "phase": "cancelled", "x": 7, "y": 6}}
{"t": 0.07, "touch": {"finger": 1, "phase": "stationary"}}
{"t": 0.07, "touch": {"finger": 1, "phase": "ended", "x": 121, "y": 105}}
)"));
    // At 0.06 the two moves of finger 1 merge: it goes from (100,100) to (120,105), hence +(20,5).
    // At 0.08 finger 2 begins, and its cancel has to wait. Finger 1's end waits too, because the
    // stationary line has taken its change for that frame. Both show at 0.10, and the empty last
    // entry shows that ended and cancelled touches leave the list one frame later.
    const char* expected[] = {
        "1:began(100,100) 4:began(300,300)",
        "1:stationary(100,100) 4:stationary(300,300)",
        "1:moved(120,105)+(20,5) 4:ended(300,300)",
        "1:stationary(120,105) 2:began(5,6)",
        "1:ended(121,105)+(1,0) 2:cancelled(7,6)+(2,0)",
        "",
    };
    for (const char* e : expected) {
        f.Step();
        EXPECT_EQ(Touches(), e) << "frame " << f.n;
    }
    EXPECT_TRUE(f.input.scriptsFinished());
}

TEST(InputSystem, KeysMouseAndGyroFromAScript) {
    Frames f;
    f.input.AddScript(Script(R"(
{"t": 0.02, "key": "1"}
{"t": 0.02, "key": "shift", "down": true}
{"t": 0.02, "mouse": {"button": 0, "down": true, "x": 10, "y": 20}}
{"t": 0.02, "mouse": {"button": 0, "down": false}}
{"t": 0.04, "key": "shift", "down": false}
{"t": 0.04, "mouse": {"x": 30, "y": 40}}
{"t": 0.04, "gyro": {"rate": [0.5, 0, 0], "gravity": [0, -1, 0]}}
{"t": 0.06, "gyro": {"enabled": true}}
)"));
    // Key 1 has no "down", so it is held for one frame: 1v 1_ and then 1^. The mouse button is
    // pressed and released at the same script time, but the release is held back to frame 2, where
    // it shows as ^ at the new position.
    const char* expected[] = {
        "1v 1_ shiftv shift_ | mouse(10,20)v_ | gyro false (0,0,0) (0,0,0)",
        "1^ shift^ | mouse(30,40)^ | gyro false (0.5,0,0) (0,-1,0)",
        "| mouse(30,40) | gyro true (0.5,0,0) (0,-1,0)",
    };
    for (const char* e : expected) {
        f.Step();
        std::string frame = Frame();
        // Cuts off the touch part, which is empty here, up to the first bar and the character
        // after it. Without key changes that character is a blank and the rest begins at the
        // second bar, as in frame 3.
        EXPECT_EQ(frame.substr(frame.find('|') + 2), e) << "frame " << f.n;
    }
    EXPECT_TRUE(Input::GetKeyDown(Key::Alpha1) == false);
    // The stored gravity was (0,-1,0) a moment ago, so a zero reading comes from the switch and
    // not from missing data.
    Input::gyro().enabled = false;
    EXPECT_EQ(Input::gyro().gravity(), Vec3{}) << "readings are zero while switched off";
}

TEST(InputSystem, TapBeginsOnTheWidgetCentreAndEndsNextFrame) {
    Frames f;
    FixedLocator loc;
    f.input.SetWidgetLocator(&loc);
    f.input.AddScript(Script(R"(
{"t": 0.01, "touch": {"finger": 0, "phase": "began", "x": 1, "y": 1}}
{"t": 0.02, "tap": "UI_Start"}
{"t": 0.02, "tap": "UI_Missing"}
)"));
    cvtest::LogCapture log;
    f.Step();
    // Finger 0 is already down from t 0.01, so the tap gets finger 1. The unknown widget adds no
    // touch, just a log line.
    EXPECT_EQ(Touches(), "0:began(1,1) 1:began(640,100)") << "the tap takes the lowest free finger";
    f.Step();
    EXPECT_EQ(Touches(), "0:stationary(1,1) 1:ended(640,100)");
    EXPECT_TRUE(log.Has("UI_Missing"));
    f.Step();
    EXPECT_EQ(Touches(), "0:stationary(1,1)");
}

TEST(InputSystem, RecordThenReplayGivesTheSameInput) {
    auto file = std::filesystem::temp_directory_path() / "cv_input_record_test.jsonl";
    const char* script = R"(
{"t": 0.01, "touch": {"finger": 3, "phase": "began", "x": 100, "y": 100}}
{"t": 0.01, "touch": {"finger": 3, "phase": "ended", "x": 101, "y": 100}}
{"t": 0.03, "tap": "UI_Start"}
{"t": 0.05, "touch": {"finger": 0, "phase": "began", "x": 10, "y": 10}}
{"t": 0.07, "touch": {"finger": 0, "phase": "moved", "x": 12.3, "y": 10}}
{"t": 0.07, "touch": {"finger": 0, "phase": "moved", "x": 15.1, "y": 11.7}}
{"t": 0.07, "key": "7"}
{"t": 0.07, "key": "up", "down": true}
{"t": 0.09, "mouse": {"button": 1, "down": true, "x": 3, "y": 4}}
{"t": 0.09, "mouse": {"x": 5, "y": 6}}
{"t": 0.11, "mouse": {"button": 1, "down": false, "x": 7, "y": 8}}
{"t": 0.11, "gyro": {"enabled": true, "rate": [0.1, 0.2, 0.3]}}
{"t": 0.13, "touch": {"finger": 0, "phase": "cancelled"}}
{"t": 0.13, "key": "up", "down": false}
)";
    FixedLocator loc;
    std::vector<std::string> first, second;
    Json first_state, second_state;
    {
        // The scope destroys the first InputSystem before the second run opens the recorded file.
        Frames f;
        f.input.SetWidgetLocator(&loc);
        f.input.AddScript(Script(script));
        f.input.StartRecording(file);
        // Ten frames reach 0.20, past the last line at 0.13, so changes that had to wait for a
        // later frame are applied as well.
        for (int i = 0; i < 10; ++i) {
            f.Step();
            first.push_back(Frame());
        }
        first_state = InputSystem::StateJson();
    }
    {
        Frames f;
        // No locator is set for the replay, so the tap must have been recorded as touches with
        // their position; a widget name could not be resolved here.
        f.input.AddScript(file);
        for (int i = 0; i < 10; ++i) {
            f.Step();
            second.push_back(Frame());
        }
        EXPECT_TRUE(f.input.scriptsFinished());
        second_state = InputSystem::StateJson();
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first_state, second_state);
    // Guards against two runs that are equal because both are empty. The tap at 0.03 shows in the
    // second frame, on finger 0, which is free because the script's earlier touch uses finger 3.
    EXPECT_NE(first[1].find("0:began(640,100)"), std::string::npos) << first[1];
    std::filesystem::remove(file);
}

TEST(InputSystem, UnwritableRecordFileIsALoadError) {
    InputSystem input;
    EXPECT_THROW(input.StartRecording("/nonexistent/dir/rec.jsonl"), LoadError);
}

// A frame looks at what it applies and at most one waiting action per channel,
// not at every line still queued.
TEST(InputSystem, AFrameLooksOnlyAtEachChannelsNextAction) {
    std::string text;
    // Each round adds a key line and a touch line, alternating between press and release, all at t
    // 0. That makes 10000 actions due at once, while a channel can take just one change per frame.
    for (int i = 0; i < 5000; ++i)
        text += R"({"t": 0, "key": "a", "down": )" + std::string(i % 2 ? "false" : "true") + "}\n" +
                R"({"t": 0, "touch": {"finger": 1, "phase": ")" + (i % 2 ? "ended" : "began") +
                R"(", "x": 1, "y": 2}})" + "\n";
    text += R"({"t": 0, "gyro": {"enabled": true}})"
            "\n";
    Frames f;
    f.input.AddScript(Script(text));
    f.Step();
    EXPECT_TRUE(Input::GetKey(Key::A));
    EXPECT_EQ(Touches(), "1:began(1,2)");
    EXPECT_TRUE(Input::gyro().enabled) << "a channel that never waits goes at once";
    // Three actions are applied, for key, touch and gyro, and one more is looked at on both the
    // key and the touch channel: 3 + 2 = 5. Later frames have no gyro line left, so 2 + 2 = 4.
    EXPECT_LE(f.input.triedLastFrame(), 5u);
    // After these 19 steps 20 frames have run and the round with index 19 is applied. It is odd,
    // so key and finger are both released.
    for (int i = 0; i < 19; ++i) f.Step();
    EXPECT_LE(f.input.triedLastFrame(), 4u);
    EXPECT_EQ(Touches(), "1:ended(1,2)") << "one change per frame, in order";
    EXPECT_FALSE(Input::GetKey(Key::A));
}
