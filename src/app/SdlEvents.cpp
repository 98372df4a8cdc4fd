#include "app/SdlEvents.hpp"

#include <utility>

#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/WindowBackend.hpp"
#include "platform/ui/Utf8.hpp"

namespace app {

using engine::InputEvent;
using engine::Key;

namespace {

Key KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Keypad1) + (k - SDLK_KP_1));
    static constexpr std::pair<SDL_Keycode, Key> kOthers[] = {
        {SDLK_LEFT, Key::Left},         {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},         {SDLK_KP_0, Key::Keypad0}, {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Return},     {SDLK_KP_ENTER, Key::Return}, {SDLK_ESCAPE, Key::Escape},
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_F11, Key::F11},
    };
    for (auto [sdl, key] : kOthers)
        if (sdl == k) return key;
    return Key::None;
}

}  // namespace

SdlEvents::SdlEvents(engine::Input& input, engine::WindowBackend& window) : input_(input), window_(window) {
    SDL_StartTextInput();
}

SdlEvents::~SdlEvents() { SDL_StopTextInput(); }

bool SdlEvents::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Handle(e);
        if (onEvent) onEvent(e);
    }
    return open_;
}

void SdlEvents::Pointer(int kind, float x, float y) {
    InputEvent e{static_cast<InputEvent::Kind>(kind)};
    e.position = {x, y};
    input_.Feed(e);
}

void SdlEvents::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: open_ = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == window_.windowId()) open_ = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // Input tells held keys itself
            Key key = KeyOf(e.key.keysym.sym);
            if (key == Key::None) break;
            if (key == Key::F11 && e.type == SDL_KEYDOWN) window_.ToggleFullscreen();
            InputEvent ie{e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp};
            ie.key = key;
            input_.Feed(ie);
            break;
        }
        case SDL_TEXTINPUT:
            for (std::uint32_t cp : engine::utf8::Decode(e.text.text)) {
                InputEvent ie{InputEvent::Text};
                ie.codepoint = cp;
                input_.Feed(ie);
            }
            break;
        // The renderer's logical size already turned mouse positions into logical pixels.
        // Touches also arrive as mouse events; those copies are skipped.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointerDown_ = true;
            Pointer(InputEvent::PointerDown, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Only drags matter to the game; hovering would fill recordings with noise.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !pointerDown_) break;
            Pointer(InputEvent::PointerMove, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
            pointerDown_ = false;
            Pointer(InputEvent::PointerUp, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        // Touch positions are fractions of the logical screen once a logical size is set.
        // Input has one pointer: the first finger down drives it until it lifts.
        case SDL_FINGERDOWN:
            if (finger_) break;
            finger_ = e.tfinger.fingerId;
            Pointer(InputEvent::PointerDown, e.tfinger.x * engine::kLogicalWidth, e.tfinger.y * engine::kLogicalHeight);
            break;
        case SDL_FINGERMOTION:
            if (finger_ != e.tfinger.fingerId) break;
            Pointer(InputEvent::PointerMove, e.tfinger.x * engine::kLogicalWidth, e.tfinger.y * engine::kLogicalHeight);
            break;
        case SDL_FINGERUP:
            if (finger_ != e.tfinger.fingerId) break;
            finger_.reset();
            Pointer(InputEvent::PointerUp, e.tfinger.x * engine::kLogicalWidth, e.tfinger.y * engine::kLogicalHeight);
            break;
        default: break;
    }
}

}  // namespace app
