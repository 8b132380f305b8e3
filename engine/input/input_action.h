#pragma once
// One thing a player (or a script, or a bot) does, as sources hand it to the
// InputSystem. Each has a JSON form, which is a line of an input script:
//
//   {"t": 0.5, "tap": "UI_Start"}
//   {"t": 1, "touch": {"finger": 1, "phase": "began", "x": 200, "y": 150}}
//   {"t": 1, "key": "1"}                      press: down now, up next frame
//   {"t": 1, "key": "w", "down": true}        hold until {"key": "w", "down": false}
//   {"t": 1, "mouse": {"button": 0, "down": true, "x": 10, "y": 20}}
//   {"t": 1, "mouse": {"x": 14, "y": 20, "dx": 4, "dy": 0}}  raw motion, y up
//   {"t": 2, "gyro": {"rate": [0, 0, 0], "gravity": [0, -1, 0]}}
//   {"t": 3, "send": {"object": "Canvas", "message": "KillAllMonsters"}}
//   {"t": 3, "send": {"component": "MonsterSource", "message": "KillAllMonsters"}}

#include <optional>
#include <string>
#include <variant>

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"

namespace cv {

struct TouchAction {
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    std::optional<Vec2> position;  // required for began and moved
};

// A touch that begins on the centre of the named widget and ends next frame.
struct TapAction {
    std::string widget;
};

struct KeyAction {
    Key key = Key::None;
    std::optional<bool> down;  // none: a press (down now, up next frame)
};

struct MouseAction {
    int button = -1;  // -1: position only
    bool down = false;
    std::optional<Vec2> position;
    // Raw motion in pixels, which keeps going where the pointer stops at the
    // screen's edge (aiming). None: the change of position.
    std::optional<Vec2> motion;
};

struct GyroAction {
    std::optional<Vec3> rate;
    std::optional<Vec3> gravity;
    std::optional<bool> enabled;
};

// A named message to the first active object of that name, or to every active
// object carrying the component class.
struct SendAction {
    std::string object;
    std::string component;
    std::string message;
    OpArg arg;
};

using InputAction =
    std::variant<TouchAction, TapAction, KeyAction, MouseAction, GyroAction, SendAction>;

// The JSON form of one action at time t (unscaled seconds since the run started).
Json InputActionToJson(double t, const InputAction& a);
// The same as one script line: "t" first, no line break.
std::string InputActionToLine(double t, const InputAction& a);
// Reads one script line. Throws LoadError at `ctx` (file and line) when bad.
std::pair<double, InputAction> InputActionFromJson(const Json& j, const LoadContext& ctx);

}  // namespace cv
