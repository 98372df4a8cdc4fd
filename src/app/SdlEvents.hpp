#pragma once
#include <functional>
#include <optional>

#include <SDL.h>

namespace engine {
class Input;
class WindowBackend;
}  // namespace engine

namespace app {

// Turns the window's SDL events into Input events, once a frame: keys of the
// Key list, typed text, the mouse and touch as one pointer in logical pixels.
// F11 switches full screen; closing the window ends the run.
class SdlEvents {
public:
    SdlEvents(engine::Input& input, engine::WindowBackend& window);
    ~SdlEvents();
    // False once the window was closed.
    bool Pump();
    // Sees every event too (gamepads, for one).
    std::function<void(const SDL_Event&)> onEvent;

private:
    void Handle(const SDL_Event& e);
    void Pointer(int kind, float x, float y);

    engine::Input& input_;
    engine::WindowBackend& window_;
    bool open_ = true;
    bool pointerDown_ = false;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace app
