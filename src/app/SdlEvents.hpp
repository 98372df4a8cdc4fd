#pragma once
#include <SDL.h>

#include "platform/input/SdlInput.hpp"

namespace engine {
class Input;
class WindowBackend;
}  // namespace engine

namespace app {

// Pumps the window's SDL events once a frame. The window's own events are
// handled here (F11 switches full screen; closing the window ends the run);
// keys, text, the mouse, every finger and gamepads go to the engine's SDL translation.
class SdlEvents {
public:
    SdlEvents(engine::Input& input, engine::WindowBackend& window);
    ~SdlEvents();
    // False once the window was closed.
    bool Pump();

private:
    void Handle(const SDL_Event& e);

    engine::Input& input_;
    engine::WindowBackend& window_;
    engine::SdlInputState state_;  // the gamepads; closed before SDL_Quit with this object
    bool open_ = true;
};

}  // namespace app
