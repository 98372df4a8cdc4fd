#pragma once
#include <cstdint>

namespace engine {

enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Left, Right, Up, Down,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    Space, Return, Escape, Backspace, F11,
    F12, Tab,
    // A gamepad's buttons and d-pad (the d-pad also moves the axes).
    PadA, PadB, PadX, PadY, PadStart, PadUp, PadDown, PadLeft, PadRight,
    Count
};

}  // namespace engine
