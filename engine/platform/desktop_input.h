#pragma once
// The desktop standing in for a phone: mouse, keyboard and gamepad turned into
// the touches, keys and messages the game reads.
//
// - The left mouse button is finger 0 over the HUD (press, drag, release).
// - Movement keys (WASD and arrows) or the left stick hold a virtual finger on
//   the movement stick, on its rim in the keys' direction.
// - The right mouse button holds a virtual finger on the aim area that raw
//   mouse motion drags (pushed past the rim, the game fires). With no aim area
//   on screen (the sight view) the finger turns the view instead: it starts
//   where no widget is, and when it would reach a widget or the screen's edge
//   it lifts and a fresh one starts there again (one frame of motion is lost).
//   Motion is never scaled by frame time. The right stick aims the same way.
// - Action keys and pad buttons hold or tap a widget, or send a message:
//   fire, reload, zoom, the sight view and pause. Every key also reaches the
//   game as a key (the number keys 1 to 9 are the box keys).
// - An input script's key and mouse lines are played through the same
//   mapping (Play), and what keys and mouse make is pushed as mapped, so a
//   recording keeps the key and mouse lines and replays through the mapping.
//   What the gamepad and real touches make is recorded as it is.
//
// Bindings come from the "desktop" object of the "input" section of
// settings.json, overlaid by the player's own settings file:
//
//   "desktop": {
//     "move":  {"up": ["w", "up"], "left": ["a", "left"], "down": ["s", "down"],
//               "right": ["d", "right"], "widget": "UI_PlayerMove", "rim": "UI_rockerDistance"},
//     "aim":   {"widget": "UI_PlayerTowards", "rim": "UI_frontsightDistance",
//               "mouseButton": "right", "mouseSpeed": 1},
//     "actions": {
//       "fire":  {"keys": ["space"], "pad": ["righttrigger"],
//                 "hold": ["UI_sightFire", "UI_sightFireLeft"]},
//       "zoom":  {"keys": ["z"], "pad": ["lefttrigger"], "tap": "UI_Zoom"},
//       "pause": {"keys": ["escape"], "pad": ["start"],
//                 "send": {"component": "UI_Canvas", "message": "GamePush"}}},
//     "window": {"fullscreen": ["f11"], "screenshot": ["f12"]},
//     "gamepad": {"deadZone": 0.25},
//     "uiScale": "auto"
//   }

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input_action.h"
#include "engine/input/input_source.h"
#include "engine/input/input_system.h"

namespace cv {

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,  // a trigger pulled past half way
    RightTrigger,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, Count };  // -1..1, y up

// "a", "start", "leftshoulder", "righttrigger", ... Null when unknown.
std::optional<PadButton> PadButtonFromName(std::string_view name);

struct DesktopEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        PadDown,
        PadUp,
        PadAxisMove,
        FocusLost,
        TouchDown,  // a real finger on a touch screen
        TouchMove,
        TouchUp
    };
    Type type = Type::MouseMove;
    Key key = Key::None;
    int button = 0;  // mouse: 0 left, 1 right, 2 middle
    PadButton pad = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    float value = 0;  // axis, -1..1
    Vec2 position;    // mouse, pixels, origin bottom left
    Vec2 motion;      // mouse, raw pixels since the last event, y up
    int finger = 0;   // touch screens: 1..19 while down

    static DesktopEvent KeyEvent(Key k, bool down) {
        DesktopEvent e;
        e.type = down ? Type::KeyDown : Type::KeyUp;
        e.key = k;
        return e;
    }
    static DesktopEvent MouseButton(int button, bool down, Vec2 at) {
        DesktopEvent e;
        e.type = down ? Type::MouseDown : Type::MouseUp;
        e.button = button;
        e.position = at;
        return e;
    }
    static DesktopEvent MouseMotion(Vec2 at, Vec2 moved) {
        DesktopEvent e;
        e.type = Type::MouseMove;
        e.position = at;
        e.motion = moved;
        return e;
    }
    static DesktopEvent Pad(PadButton b, bool down) {
        DesktopEvent e;
        e.type = down ? Type::PadDown : Type::PadUp;
        e.pad = b;
        return e;
    }
    static DesktopEvent Axis(PadAxis a, float v) {
        DesktopEvent e;
        e.type = Type::PadAxisMove;
        e.axis = a;
        e.value = v;
        return e;
    }
    static DesktopEvent TouchEvent(Type t, int finger, Vec2 at) {
        DesktopEvent e;
        e.type = t;
        e.finger = finger;
        e.position = at;
        return e;
    }
    static DesktopEvent Focus() {
        DesktopEvent e;
        e.type = Type::FocusLost;
        return e;
    }
};

struct DesktopAction {
    enum class Kind { Hold, Tap, Send };
    std::vector<Key> keys;
    std::vector<PadButton> pad;
    Kind kind = Kind::Tap;
    std::vector<std::string> widgets;  // hold and tap: the first active one
    SendAction send;
};

struct DesktopBindings {
    std::array<std::vector<Key>, 4> moveKeys;  // up, left, down, right
    std::string moveWidget, moveRim, aimWidget, aimRim;
    int aimMouseButton = 1;
    float mouseSpeed = 1;  // aim-finger pixels per mouse pixel
    std::map<std::string, DesktopAction> actions;
    std::vector<Key> fullscreenKeys, screenshotKeys;
    float deadZone = 0.25f;
    float uiScale = 0;  // 0: automatic by window height

    static DesktopBindings Defaults();
    // Overlays `desktop` (the object described above) on `base`. Throws
    // LoadError at the pointer of a bad value.
    static DesktopBindings FromJson(const Json& desktop, const LoadContext& ctx,
                                    DesktopBindings base = Defaults());
    // Defaults, then the "input"/"desktop" object of the game's settings,
    // then that of `userFile` when it exists.
    static DesktopBindings Load(const std::filesystem::path& userFile);

    // What a player presses, one line per action for the key-bindings view:
    // {"FIRE", "SPACE / RIGHTTRIGGER"}, movement and aiming first, the rest by name.
    std::vector<std::pair<std::string, std::string>> Describe() const;
};

class DesktopInput : public InputSource, public KeyMouseMapping {
  public:
    static constexpr int kMoveFinger = 20;
    static constexpr int kAimFinger = 21;
    static constexpr int kLookFinger = 19;  // takes turns with kAimFinger while looking
    static constexpr int kHoldFinger = 22;  // and up, one per hold action

    explicit DesktopInput(DesktopBindings b = DesktopBindings::Defaults(), int mouseFinger = 0);

    // Queued until the next Poll.
    void Feed(const DesktopEvent& e) { queue_.push_back(e); }
    void Poll(double now, InputFeed& feed) override;
    // Script lines as real keys and mouse: a key line is a KeyDown or KeyUp,
    // a mouse line a button or a motion (by the change of position when it
    // gives no "dx", "dy").
    void Play(const std::vector<InputAction>& lines, InputFeed& feed) override;

    // Used when set; otherwise the world's WidgetLocator system.
    void SetLocator(WidgetLocator* l) { locator_ = l; }
    // Whether a screen point is over a widget (the look finger avoids them).
    void SetPointerTest(std::function<bool(Vec2)> overWidget) {
        overWidget_ = std::move(overWidget);
    }
    const DesktopBindings& bindings() const { return b_; }
    void SetBindings(DesktopBindings b) { b_ = std::move(b); }

  private:
    struct Stick {
        bool active = false;
        Vec2 centre, at;
        float radius = 0;
        bool mapped = false;  // held by keys or mouse (not the gamepad)
    };
    WidgetLocator* Locator() const;
    std::optional<Vec2> Locate(const std::string& name) const;
    // Centre and radius of a stick, from its widget and its rim marker.
    bool FindStick(const std::string& widget, const std::string& rim, Stick& s) const;
    void Event(const DesktopEvent& e, InputFeed& feed);
    // After a frame's events: the mouse's motion, the sticks.
    void AfterEvents(bool moved, InputFeed& feed);
    // `mapped`: made by keys or mouse, which a recording keeps instead.
    void Action(const std::string& name, bool down, bool mapped, InputFeed& feed);
    void ReleaseAll(InputFeed& feed);
    void UpdateMove(InputFeed& feed);
    void UpdatePadAim(InputFeed& feed);
    bool Blocked(Vec2 p) const;
    // A screen point clear of widgets: `p` itself, else the centre, else a grid point.
    Vec2 FreeSpot(Vec2 p) const;

    DesktopBindings b_;
    int mouseFinger_;
    WidgetLocator* locator_ = nullptr;
    std::function<bool(Vec2)> overWidget_;
    int aimFinger_ = kAimFinger;
    Vec2 lookStart_;
    std::vector<DesktopEvent> queue_;
    std::set<Key> held_;
    std::array<bool, size_t(PadButton::Count)> padHeld_{};
    std::array<float, size_t(PadAxis::Count)> axes_{};
    std::map<std::string, int> actionDown_;   // presses holding each action
    std::map<std::string, bool> holding_;     // hold actions with a finger down
    std::map<std::string, bool> holdMapped_;  // and whether keys put it down
    bool leftDown_ = false, mouseAim_ = false, padAim_ = false;
    Vec2 mouse_;
    Stick move_, aim_;
};

}  // namespace cv
