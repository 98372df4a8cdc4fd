#pragma once
#include <SDL.h>

#include <optional>
#include <utility>

#include <glm/glm.hpp>

#include "platform/input/SdlInput.hpp"

namespace engine {
class Input;
class WindowBackend;
}  // namespace engine

namespace app {

// Pumps the window's SDL events once a frame. The window's own events are
// handled here (F11 switches full screen, F12 asks for a screenshot; closing
// the window ends the run; hiding or minimising it is InputEvent::Background); keys, text, the mouse, every finger and gamepads go
// to the engine's SDL translation. Where the mouse rests is kept for hovering.
class SdlEvents {
public:
    SdlEvents(engine::Input& input, engine::WindowBackend& window);
    ~SdlEvents();
    // False once the window was closed.
    bool Pump();
    // The mouse in logical pixels while it is over the window (not a finger's copy of it).
    std::optional<glm::vec2> mouse() const { return mouse_; }
    // True once after F12 went down.
    bool TakeScreenshotRequest() { return std::exchange(screenshot_, false); }

private:
    void Handle(const SDL_Event& e);

    engine::Input& input_;
    engine::WindowBackend& window_;
    engine::SdlInputState state_;  // the gamepads; closed before SDL_Quit with this object
    bool open_ = true;
    bool screenshot_ = false;
    std::optional<glm::vec2> mouse_;
};

}  // namespace app
