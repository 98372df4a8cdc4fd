/*
 * Turns SDL events into the engine's InputEvents. TranslateSdlEvent offers each event to
 * TranslateGamepadEvent first and handles keyboard, text, mouse and touch itself when that
 * declines. SdlInputState must live across calls, because it holds what a single event cannot
 * tell: the open pads and their positions, how many pads hold a key, which finger owns which
 * pointer, and the axis values last fed. Pad events update their Pad, then go through Press for
 * keys and Feed for axes, which merge all pads into one set of controls.
 */
#include "platform/input/SdlInput.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Screen.hpp"
#include "platform/ui/Utf8.hpp"

namespace engine {

namespace {

constexpr float kDeadZone = 0.25f;

struct ScancodeKey {
    SDL_Scancode code;
    Key key;
};
// Letters are absent because KeyOf settles them by key symbol before it looks here. Both Return
// and the keypad's Enter give Key::Return.
constexpr ScancodeKey kScancodes[] = {
    {SDL_SCANCODE_LEFT, Key::Left},      {SDL_SCANCODE_RIGHT, Key::Right},       {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},      {SDL_SCANCODE_KP_0, Key::Keypad0},      {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},   {SDL_SCANCODE_KP_3, Key::Keypad3},      {SDL_SCANCODE_KP_4, Key::Keypad4},
    {SDL_SCANCODE_KP_5, Key::Keypad5},   {SDL_SCANCODE_KP_6, Key::Keypad6},      {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},   {SDL_SCANCODE_KP_9, Key::Keypad9},      {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},  {SDL_SCANCODE_KP_ENTER, Key::Return},   {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_F11, Key::F11}, {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_TAB, Key::Tab},
};

struct ButtonKey {
    SDL_GameControllerButton button;
    Key key;
};
// What each does in play is a binding (jump, banana, lifebuoy, pause by default);
// the d-pad's keys work the menus, and the d-pad walks through the axes.
constexpr ButtonKey kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::PadA},         {SDL_CONTROLLER_BUTTON_B, Key::PadB},
    {SDL_CONTROLLER_BUTTON_X, Key::PadX},         {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
    {SDL_CONTROLLER_BUTTON_START, Key::PadStart}, {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
};

// Letters follow the keyboard's layout (the Z key is where "Z" is printed); the
// rest go by position, so the keypad works with Num Lock off too.
Key KeyOf(const SDL_Keysym& k) {
    // Relies on A to Z being consecutive in both Key and SDL's codes: SDLK_c is 2 past SDLK_a and
    // so becomes Key::C.
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k.sym - SDLK_a));
    for (const auto& s : kScancodes)
        if (s.code == k.scancode) return s.key;
    return Key::None;
}

float Stick(Sint16 raw) {
    // The raw range reaches -32768, which divided by 32767 falls just below -1, hence the clamp.
    float v = std::clamp(raw / 32767.f, -1.f, 1.f);
    float size = std::abs(v);
    if (size < kDeadZone) return 0.f;
    // Rescales what lies beyond the dead zone to 0..1, so the value does not jump at its edge:
    // 0.25 gives 0, 0.625 gives 0.5 and 1 gives 1, with the sign of v put back.
    return std::copysign((size - kDeadZone) / (1.f - kDeadZone), v);
}

// With a logical size set, SDL's renderer gives touches as fractions of the
// logical screen, letterbox already taken out.
glm::vec2 TouchInLogical(const SDL_TouchFingerEvent& f) { return {f.x * kLogicalWidth, f.y * kLogicalHeight}; }

}  // namespace

SdlInputState::~SdlInputState() {
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

// The result points into pads_, so it must not be used after a pad is added or erased.
SdlInputState::Pad* SdlInputState::Find(std::int32_t id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

std::size_t SdlInputState::fingersDown() const {
    return static_cast<std::size_t>(std::count_if(fingers_.begin(), fingers_.end(), [](auto& f) { return f.down; }));
}

// Slot 0 is skipped because it belongs to the mouse, which lets 0 mean "no pointer" here and in
// TakePointer. The down test matters because a lifted finger's ids stay in its slot.
PointerId SdlInputState::PointerOf(std::int64_t touch, std::int64_t finger) const {
    for (std::size_t id = 1; id < fingers_.size(); ++id)
        if (fingers_[id].down && fingers_[id].touch == touch && fingers_[id].finger == finger)
            return static_cast<PointerId>(id);
    return 0;
}

// Takes the lowest free slot: if finger 1 lifts while finger 2 stays down, the next finger becomes
// pointer 1 again.
PointerId SdlInputState::TakePointer(std::int64_t touch, std::int64_t finger) {
    for (std::size_t id = 1; id < fingers_.size(); ++id)
        if (!fingers_[id].down) {
            fingers_[id] = {.touch = touch, .finger = finger, .down = true};
            return static_cast<PointerId>(id);
        }
    return 0;
}

void SdlInputState::Press(Input& input, Key key, bool down) {
    // Counts the pads holding this key. With two pads on PadA the count goes 0, 1, 2 and feeds one
    // KeyDown; the first release brings it to 1 and feeds nothing, the second brings it to 0 and
    // feeds KeyUp.
    int& held = padHeld_[static_cast<std::size_t>(key)];
    if (down && held++ == 0) input.Feed({.kind = InputEvent::KeyDown, .key = key});
    if (!down && held > 0 && --held == 0) input.Feed({.kind = InputEvent::KeyUp, .key = key});
}

// The d-pad wins while held; otherwise the stick pushed furthest.
void SdlInputState::Feed(Input& input) {
    float h = 0, v = 0, dh = 0, dv = 0;
    for (const Pad& p : pads_) {
        // Opposite directions cancel, on one pad or across two, and a sum of 0 leaves the axis to
        // the sticks. Two pads both holding right add up to 2, which is clamped to 1 below.
        dh += (p.right ? 1.f : 0.f) - (p.left ? 1.f : 0.f);
        dv += (p.up ? 1.f : 0.f) - (p.down ? 1.f : 0.f);
        if (std::abs(p.stick.x) > std::abs(h)) h = p.stick.x;
        if (std::abs(p.stick.y) > std::abs(v)) v = p.stick.y;
    }
    if (dh != 0) h = std::clamp(dh, -1.f, 1.f);
    if (dv != 0) v = std::clamp(dv, -1.f, 1.f);
    // Feeds an axis only when its merged value changed, and remembers the new value in the same
    // expression.
    if (h != fedH_) input.Feed({.kind = InputEvent::AxisH, .value = fedH_ = h});
    if (v != fedV_) input.Feed({.kind = InputEvent::AxisV, .value = fedV_ = v});
}

bool TranslateGamepadEvent(const SDL_Event& e, Input& input, SdlInputState& state) {
    using Pad = SdlInputState::Pad;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);  // a device index here
            // True means the event was a gamepad one and is dealt with, even when nothing came of
            // it, so the caller looks no further.
            if (!c) return true;
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            // SDL counts the opens of a controller, so closing here gives back the extra one and
            // leaves the pad already listed working.
            if (state.Find(id)) {
                SDL_GameControllerClose(c);  // already open (reported twice)
                return true;
            }
            state.pads_.push_back({.id = id, .controller = c});
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            Pad* p = state.Find(e.cdevice.which);  // an instance id here
            if (!p) return true;
            // Lets go of the buttons this pad still held; otherwise their counts in padHeld_ would
            // stay up and the keys would remain pressed. It must come before the erase, which ends
            // p's validity.
            for (const auto& b : kButtons)
                if (p->buttons & (1u << b.button)) state.Press(input, b.key, false);
            if (p->controller) SDL_GameControllerClose(p->controller);
            std::erase_if(state.pads_, [&](const Pad& q) { return q.id == e.cdevice.which; });
            // Merges the axes again without the removed pad, so a stick it held over falls back to
            // the other pads or to 0.
            state.Feed(input);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* p = state.Find(e.caxis.which);
            if (!p) return true;
            // Only the left stick steers; the other axes, such as the triggers, are taken and
            // dropped.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p->stick.x = Stick(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p->stick.y = -Stick(e.caxis.value);  // SDL: down is positive
            else return true;
            state.Feed(input);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* p = state.Find(e.cbutton.which);
            if (!p) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            for (const auto& b : kButtons) {
                if (b.button != e.cbutton.button) continue;
                const std::uint32_t bit = 1u << b.button;
                // Each pad may count once per key in padHeld_. A repeated down would raise the
                // count twice, and one release would then not bring it back to 0.
                if (down == bool(p->buttons & bit)) return true;  // no change
                p->buttons ^= bit;
                state.Press(input, b.key, down);
            }
            // The d-pad acts twice: Press has already fed its key, and these flags make it drive
            // the axes through Feed. Other buttons leave the axes as they were and return early.
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: p->left = down; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: p->right = down; break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: p->up = down; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: p->down = down; break;
                default: return true;
            }
            state.Feed(input);
            return true;
        }
        default: return false;
    }
}

void TranslateSdlEvent(const SDL_Event& e, Input& input, const ToLogical& toLogical, SdlInputState& state) {
    if (TranslateGamepadEvent(e, input, state)) return;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys make SDL repeat the key-down; only the first one counts as a press.
            if (e.key.repeat) return;
            Key key = KeyOf(e.key.keysym);
            if (key == Key::None) return;
            input.Feed({.kind = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp, .key = key});
            return;
        }
        case SDL_TEXTINPUT:
            // One text event may carry several characters, and each code point is fed as its own
            // Text event.
            for (std::uint32_t c : utf8::Decode(e.text.text)) input.Feed({.kind = InputEvent::Text, .codepoint = c});
            return;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report touches as a made-up mouse. Those are dropped because the finger
            // events below already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            input.Feed({.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown : InputEvent::PointerUp,
                        .position = toLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)})});
            return;
        case SDL_MOUSEMOTION:
            // The mouse moves the pointer only while its left button is held, as a finger does
            // while it touches.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            input.Feed({.kind = InputEvent::PointerMove,
                        .position = toLogical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)})});
            return;

        case SDL_FINGERDOWN: {
            const SDL_TouchFingerEvent& f = e.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse's touch copy: it is pointer 0 already
            // A finger already down (its lift was lost) keeps its pointer and presses anew.
            PointerId id = state.PointerOf(f.touchId, f.fingerId);
            if (id == 0) id = state.TakePointer(f.touchId, f.fingerId);
            // Since no slot was taken, this finger's later motion and lift find no pointer and are
            // dropped too.
            if (id == 0) return;  // more fingers than pointers
            input.Feed({.kind = InputEvent::PointerDown, .position = TouchInLogical(f), .pointer = id});
            return;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = e.tfinger;
            const PointerId id = state.PointerOf(f.touchId, f.fingerId);
            if (id == 0) return;  // a finger we took no pointer for
            // Frees the slot for the next finger; id was read beforehand, so the PointerUp below
            // still names the right pointer.
            if (e.type == SDL_FINGERUP) state.fingers_[id].down = false;
            input.Feed({.kind = e.type == SDL_FINGERUP ? InputEvent::PointerUp : InputEvent::PointerMove,
                        .position = TouchInLogical(f),
                        .pointer = id});
            return;
        }

        default: return;
    }
}

}  // namespace engine
