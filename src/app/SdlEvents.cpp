/*
 * Drains SDL's queue once per Pump, acts on what concerns the window itself and passes the rest to
 * the engine's input translation. Handle leaves its results in small flags and the resting mouse
 * position, which the frame loop reads afterwards.
 */
#include "app/SdlEvents.hpp"

#include "platform/input/Input.hpp"
#include "platform/render/WindowBackend.hpp"

namespace app {

namespace {
// The renderer's logical size already turned mouse positions into logical pixels.
glm::vec2 AlreadyLogical(glm::vec2 p) { return p; }
}  // namespace

SdlEvents::SdlEvents(engine::Input& input, engine::WindowBackend& window) : input_(input), window_(window) {
    SDL_StartTextInput();
}

SdlEvents::~SdlEvents() { SDL_StopTextInput(); }

bool SdlEvents::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // Nothing sets open_ back to true, so once closed it stays closed.
    return open_;
}

void SdlEvents::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: open_ = false; return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == window_.windowId()) open_ = false;
            // Forgetting the position ends hovering once the pointer has left.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouse_.reset();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.windowID == window_.windowId())
                window_.Refit();
            // Out of sight (minimised; in a browser, the tab hidden): a running run pauses.
            if ((e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
                e.window.windowID == window_.windowId())
                input_.Feed({engine::InputEvent::Background});
            return;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding F11 would keep flipping the mode. Both keys
            // still go on to the translation below.
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) window_.ToggleFullscreen();
            if (e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat) screenshot_ = true;
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse motion under this id; keeping those would leave a
            // hover where a finger last was.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                mouse_ = AlreadyLogical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        default: break;
    }
    engine::TranslateSdlEvent(e, input_, AlreadyLogical, state_);
}

}  // namespace app
