/*
 * Checks the script format at the parser: which actions a line may hold, how a bad line is
 * reported, and that actions written as JSON read back the same. Script text goes through
 * ParseText under a made-up file name, so errors can be matched by file, line and pointer. The
 * round trip calls the per-action functions directly and needs no script.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/input_source.h"

namespace cv {
namespace {

InputScript ParseText(const std::string& text) {
    std::istringstream in(text);
    return InputScript::Parse(in, "run.jsonl");
}

TEST(InputScript, ReadsEveryActionInFileOrderSkippingBlankLines) {
    InputScript s = ParseText(
        "{\"t\": 0.5, \"tap\": \"UI_Start\"}\n"
        "\n"
        "{\"t\": 1, \"touch\": {\"finger\": 1, \"phase\": \"began\", \"x\": 200, \"y\": 150}}\n"
        "{\"t\": 1, \"key\": \"1\"}\n"
        "{\"t\": 1, \"mouse\": {\"button\": 0, \"down\": true, \"x\": 10, \"y\": 20}}\n"
        "{\"t\": 2, \"gyro\": {\"rate\": [0, 0, 0], \"gravity\": [0, -1, 0]}}\n"
        "{\"t\": 3, \"send\": {\"object\": \"Canvas\", \"message\": \"KillAllMonsters\"}}\n");
    ASSERT_EQ(s.lines().size(), 6u);
    EXPECT_EQ(s.lines()[1].line, 3) << "line numbers count the blank line";
    EXPECT_EQ(std::get<TapAction>(s.lines()[0].action).widget, "UI_Start");
    const auto& touch = std::get<TouchAction>(s.lines()[1].action);
    EXPECT_EQ(touch.finger, 1);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_EQ(touch.position, (Vec2{200, 150}));
    EXPECT_EQ(std::get<KeyAction>(s.lines()[2].action).key, Key::Alpha1);
    // The line has no "down", so the optional stays empty; a stored false would mean a release
    // instead.
    EXPECT_FALSE(std::get<KeyAction>(s.lines()[2].action).down) << "a press, not a hold";
    EXPECT_EQ(std::get<MouseAction>(s.lines()[3].action).button, 0);
    EXPECT_EQ(std::get<GyroAction>(s.lines()[4].action).gravity, (Vec3{0, -1, 0}));
    EXPECT_EQ(std::get<SendAction>(s.lines()[5].action).message, "KillAllMonsters");
    EXPECT_EQ(s.lines()[5].t, 3.0);
}

// A bad line stops the load and names the file with its line and the pointer.
TEST(InputScript, BadLineIsReportedWithItsNumberAndPointer) {
    // The pointer is the JSON pointer the error must carry. "/" stands for an error on the line as
    // a whole, because an empty pointer is turned into "/" before the comparison.
    struct Case {
        const char* line;
        const char* pointer;
    } cases[] = {
        {"{\"t\": 1, \"tap\": }", "/"},
        {"[1, 2]", "/"},
        {"{\"tap\": \"UI_Start\"}", "/t"},
        {"{\"t\": -1, \"tap\": \"UI_Start\"}", "/t"},
        {"{\"t\": 0.5, \"tap\": \"UI_Start\"}", "/t"},  // earlier than the line before
        {"{\"t\": 2, \"jump\": true}", "/"},
        {"{\"t\": 2, \"tap\": \"A\", \"key\": \"1\"}", "/"},
        {"{\"t\": 2, \"tap\": \"\"}", "/tap"},
        {"{\"t\": 2, \"touch\": {\"finger\": 1, \"phase\": \"began\"}}", "/touch/x"},
        {"{\"t\": 2, \"touch\": {\"finger\": 1, \"phase\": \"lifted\"}}", "/touch/phase"},
        {"{\"t\": 2, \"touch\": {\"finger\": -2, \"phase\": \"ended\"}}", "/touch/finger"},
        {"{\"t\": 2, \"touch\": {\"finger\": 1, \"phase\": \"moved\", \"x\": 3}}", "/touch/y"},
        {"{\"t\": 2, \"key\": \"F13\"}", "/key"},
        {"{\"t\": 2, \"key\": \"w\", \"down\": 1}", "/down"},
        {"{\"t\": 2, \"mouse\": {\"button\": 3, \"down\": true}}", "/mouse/button"},
        {"{\"t\": 2, \"mouse\": {\"button\": 0}}", "/mouse/down"},
        {"{\"t\": 2, \"mouse\": {\"dx\": 4}}", "/mouse/dy"},
        {"{\"t\": 2, \"gyro\": {\"rate\": [0, 1]}}", "/gyro/rate"},
        {"{\"t\": 2, \"send\": {\"message\": \"Boom\"}}", "/send"},
        {"{\"t\": 2, \"send\": {\"object\": \"A\", \"component\": \"Transform\", \"message\": "
         "\"Boom\"}}",
         "/send"},
        {"{\"t\": 2, \"send\": {\"component\": \"NoSuchClass\", \"message\": \"Boom\"}}",
         "/send/component"},
        {"{\"t\": 2, \"send\": {\"object\": \"A\", \"message\": \"Boom\", \"arg\": [1]}}",
         "/send/arg"},
        // Past float's range: would turn into infinity and be recorded as null.
        {"{\"t\": 2, \"touch\": {\"finger\": 1, \"phase\": \"began\", \"x\": 1e39, \"y\": 0}}",
         "/touch/x"},
        {"{\"t\": 2, \"mouse\": {\"x\": 0, \"y\": -1e300}}", "/mouse/y"},
        {"{\"t\": 2, \"gyro\": {\"rate\": [0, 1, 3.5e38]}}", "/gyro/rate/2"},
        {"{\"t\": 2, \"send\": {\"object\": \"A\", \"message\": \"Boom\", \"arg\": 4294967316}}",
         "/send/arg"},
    };
    for (const Case& c : cases) {
        std::string text = "{\"t\": 1, \"key\": \"2\"}\n\n" + std::string(c.line) + "\n";
        try {
            ParseText(text);
            // Reached only when Parse returns without throwing; otherwise an accepted bad line
            // would pass silently.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "run.jsonl:3") << c.line;
            EXPECT_EQ(e.pointer().empty() ? "/" : e.pointer(), c.pointer) << c.line << "\n"
                                                                          << e.what();
        }
    }
}

TEST(InputScript, MissingFileIsALoadError) {
    EXPECT_THROW(InputScript::Load("/nonexistent/run.jsonl"), LoadError);
}

// What the recorder writes must read back as the same action.
TEST(InputScript, EveryActionReadsBackFromItsJson) {
    // The touch position, the key's down flag and the last part of the mouse action each appear
    // both set and unset. One send is addressed by component with a number, the other by object
    // with a string.
    const InputAction actions[] = {
        TouchAction{2, TouchPhase::Canceled, Vec2{1.5f, 2.25f}},
        TouchAction{0, TouchPhase::Ended, std::nullopt},
        TapAction{"UI_Fire"},
        KeyAction{Key::F11, true},
        KeyAction{Key::Space, std::nullopt},
        MouseAction{2, false, Vec2{640, 360}, std::nullopt},
        MouseAction{-1, false, Vec2{1, 1}, Vec2{-3, 2.5f}},
        GyroAction{Vec3{0.1f, -0.2f, 0.3f}, std::nullopt, true},
        SendAction{"", "Transform", "Boom", OpArg(2.5f)},
        SendAction{"Canvas", "", "Say", OpArg(std::string("hi"))},
    };
    for (const InputAction& a : actions) {
        Json j = InputActionToJson(4.25, a);
        auto [t, back] = InputActionFromJson(j, LoadContext("rec"));
        EXPECT_EQ(t, 4.25);
        // The JSON from before and after is compared rather than the actions, so the test needs no
        // equality operator on the variant or its structs.
        EXPECT_EQ(InputActionToJson(t, back), j) << j.dump();
    }
}

}  // namespace
}  // namespace cv
