/*
 * Translates between key values and the names used for them in text. Both directions read one name
 * table indexed by the key's number; reading a name also tries a short alias list when the table
 * has no match.
 */
#include "engine/input/keys.h"

#include <array>
#include <cctype>
#include <string>

namespace cv {

namespace {

// A name's position is its Key value, so this order must follow the enum: index 1 is "0" for
// Alpha0. Leaving out the last name would still compile and give that key an empty name.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",      "0",      "1",     "2",      "3",   "4",         "5",     "6",      "7",    "8",
    "9",     "a",      "b",     "c",      "d",   "e",         "f",     "g",      "h",    "i",
    "j",     "k",      "l",     "m",      "n",   "o",         "p",     "q",      "r",    "s",
    "t",     "u",      "v",     "w",      "x",   "y",         "z",     "up",     "down", "left",
    "right", "escape", "space", "return", "tab", "backspace", "shift", "rshift", "ctrl", "rctrl",
    "alt",   "ralt",   "f1",    "f2",     "f3",  "f4",        "f5",    "f6",     "f7",   "f8",
    "f9",    "f10",    "f11",   "f12",
};

struct Alias {
    std::string_view name;
    Key key;
};
constexpr Alias kAliases[] = {
    {"esc", Key::Escape},          {"enter", Key::Return},
    {"lshift", Key::LeftShift},    {"control", Key::LeftControl},
    {"lctrl", Key::LeftControl},   {"lalt", Key::LeftAlt},
    {"uparrow", Key::UpArrow},     {"downarrow", Key::DownArrow},
    {"leftarrow", Key::LeftArrow}, {"rightarrow", Key::RightArrow},
};

}  // namespace

std::string_view KeyName(Key k) {
    int i = static_cast<int>(k);
    if (i < 0 || i >= kKeyCount) return "";
    return kNames[static_cast<size_t>(i)];
}

std::optional<Key> KeyFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Index 0 is None and is skipped. "Enter" is lowered to "enter", misses here and is found as
    // Return among the aliases.
    for (int i = 1; i < kKeyCount; ++i)
        if (kNames[static_cast<size_t>(i)] == lower) return static_cast<Key>(i);
    for (const Alias& a : kAliases)
        if (a.name == lower) return a.key;
    return std::nullopt;
}

}  // namespace cv
