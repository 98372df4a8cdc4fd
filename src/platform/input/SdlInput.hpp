#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

// Mouse positions as SDL gives them to logical screen pixels (touches arrive as
// fractions of the logical screen and need no mapping); the window
// loop knows the letterboxing and passes it in.
using ToLogical = std::function<glm::vec2(glm::vec2 window)>;

// What the translation keeps between events: the gamepads plugged in, what they
// hold, and which finger is which pointer.
class SdlInputState {
public:
    SdlInputState() = default;
    ~SdlInputState();  // closes the gamepads
    SdlInputState(const SdlInputState&) = delete;
    SdlInputState& operator=(const SdlInputState&) = delete;

    std::size_t gamepads() const { return pads_.size(); }
    std::size_t fingersDown() const;

private:
    friend bool TranslateGamepadEvent(const SDL_Event&, Input&, SdlInputState&);
    friend void TranslateSdlEvent(const SDL_Event&, Input&, const ToLogical&, SdlInputState&);
    struct Pad {
        std::int32_t id = -1;                 // SDL's instance id
        _SDL_GameController* controller = nullptr;
        glm::vec2 stick{0.f};                 // after the dead zone, up positive
        bool left = false, right = false, up = false, down = false;
        std::uint32_t buttons = 0;            // action buttons held, one bit each
    };
    struct Finger {
        std::int64_t touch = 0, finger = 0;  // SDL's ids: a finger's is unique on its device only
        bool down = false;
    };
    Pad* Find(std::int32_t id);
    void Feed(Input& input);                  // the axes, when they changed
    void Press(Input& input, Key key, bool down);
    // The pointer of a finger that is down; 0 (the mouse's) when it is not.
    PointerId PointerOf(std::int64_t touch, std::int64_t finger) const;
    PointerId TakePointer(std::int64_t touch, std::int64_t finger);  // 0 when every id is taken

    std::vector<Pad> pads_;
    float fedH_ = 0, fedV_ = 0;
    std::array<int, static_cast<std::size_t>(Key::Count)> padHeld_{};  // gamepads holding each key
    std::array<Finger, kMaxPointers> fingers_{};                       // by pointer id; 0 is the mouse's
};

// Turns one SDL event into input events:
//  - keys: letters by the letter on the key, arrows, keypad digits, Space, Return,
//    Escape, Backspace, F11 (key repeats are dropped); typed text as characters;
//  - the left mouse button and its drags as pointer 0, each finger on a touch screen
//    as a pointer of its own (1 and up, while it is down; fingers past the last id
//    are ignored), in logical pixels (SDL's mouse events made from touches, and
//    touches made from the mouse, are skipped);
//  - gamepads (SDL_GameController): the left stick and the d-pad drive the
//    "Horizontal" and "Vertical" axes (the d-pad wins while held); A is C (jump),
//    X is Z (banana), B is X (lifebuoy), Start is Escape (pause).
// Other events are left alone. Gamepads are opened as SDL reports them plugged in,
// which it also does at start for those already there.
void TranslateSdlEvent(const SDL_Event& e, Input& input, const ToLogical& toLogical, SdlInputState& state);

// Only the gamepad part of the above, for a loop that maps keys and pointer itself;
// true when the event was a gamepad's. Needs SDL's game controller subsystem, and
// `state` must go before SDL_Quit.
bool TranslateGamepadEvent(const SDL_Event& e, Input& input, SdlInputState& state);

}  // namespace engine
