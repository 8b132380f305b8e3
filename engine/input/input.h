#pragma once
// What the player does this frame: touches, gyroscope, mouse and keys. Filled
// once per frame by the InputSystem (in the frame loop's input phase) and read
// by components anywhere in the frame. Positions are screen pixels with the
// origin at the bottom left.

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/keys.h"

namespace cv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  // stable while the finger is down; ids are reused later
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // pixels, origin bottom left
    Vec2 deltaPosition;  // pixels moved since the previous frame
    bool operator==(const Touch&) const = default;
};

// Readings are zero while the gyroscope is switched off.
class Gyroscope {
  public:
    bool enabled = false;
    // Radians per second about the device axes.
    Vec3 rotationRateUnbiased() const { return enabled ? rate_ : Vec3{}; }
    // Unit-ish vector in device axes; (0, -1, 0) for a device held upright.
    Vec3 gravity() const { return enabled ? gravity_ : Vec3{}; }

  private:
    friend class InputSystem;
    Vec3 rate_;
    Vec3 gravity_;
};

// Mouse buttons: 0 left, 1 right, 2 middle.
inline constexpr int kMouseButtons = 3;

struct InputState {
    std::vector<Touch> touches;  // in the order the fingers went down
    Gyroscope gyro;
    Vec2 mouse;
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
};

class Input {
  public:
    static int touchCount() { return static_cast<int>(state_.touches.size()); }
    // i in 0..touchCount()-1; the list index is not the finger id.
    static const Touch& GetTouch(int i) { return state_.touches.at(static_cast<size_t>(i)); }
    static const std::vector<Touch>& touches() { return state_.touches; }
    // The finger's touch this frame, or null.
    static const Touch* FindTouch(int fingerId);

    static Gyroscope& gyro() { return state_.gyro; }

    static bool GetMouseButton(int b) { return ValidButton(b) && state_.mouseHeld[size_t(b)]; }
    static bool GetMouseButtonDown(int b) { return ValidButton(b) && state_.mouseDown[size_t(b)]; }
    static bool GetMouseButtonUp(int b) { return ValidButton(b) && state_.mouseUp[size_t(b)]; }
    // Pixels, origin bottom left, z = 0.
    static Vec3 mousePosition() { return {state_.mouse.x, state_.mouse.y, 0.0f}; }

    // Held now / went down this frame / went up this frame.
    static bool GetKey(Key k) { return state_.keyHeld[KeyIndex(k)]; }
    static bool GetKeyDown(Key k) { return state_.keyDown[KeyIndex(k)]; }
    static bool GetKeyUp(Key k) { return state_.keyUp[KeyIndex(k)]; }

    static const InputState& state() { return state_; }

  private:
    friend class InputSystem;
    static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }
    static size_t KeyIndex(Key k) {
        int i = static_cast<int>(k);
        return (i > 0 && i < kKeyCount) ? size_t(i) : 0;  // slot 0 (None) never set
    }
    static inline InputState state_;
};

const char* TouchPhaseName(TouchPhase p);

}  // namespace cv
