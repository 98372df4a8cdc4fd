/*
 * Converts keys to names and back through one table indexed by the key's numeric value, so both
 * directions agree.
 */
#include "platform/input/KeyNames.hpp"

#include <array>

namespace engine {

namespace {

// The order must follow Key's: None is 0, A to Z are 1 to 26, so Left is 27.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Left", "Right", "Up", "Down",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "Space", "Return", "Escape", "Backspace", "F11",
    "F12", "Tab",
    "PadA", "PadB", "PadX", "PadY", "PadStart", "PadUp", "PadDown", "PadLeft", "PadRight",
};

}  // namespace

std::string_view KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

// The match is exact, case included. The search starts at 1, so "None" gives nullopt just as an
// unknown name does.
std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace engine
