#pragma once
// Keyboard keys the game and the desktop mapping read. Names are the ones used
// in input scripts and settings: "1", "a", "up", "escape", "f11", "shift", ...

#include <optional>
#include <string_view>

namespace cv {

enum class Key {
    None = 0,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Escape,
    Space,
    Return,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The script name of a key ("1", "a", "up", "f11"); "" for None.
std::string_view KeyName(Key k);
// Case-insensitive; a few aliases ("esc", "enter", "ctrl"). Null when unknown.
std::optional<Key> KeyFromName(std::string_view name);
// Key::Alpha0 + d for d in 0..9.
inline Key DigitKey(int d) {
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + d);
}

}  // namespace cv
