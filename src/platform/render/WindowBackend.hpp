#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/RenderBackend.hpp"

struct SDL_Window;

namespace engine {

// A resizable, high-DPI aware window showing the logical resolution scaled and
// letterboxed. Needs SDL's video subsystem to be initialised.
class WindowBackend : public RenderBackend {
public:
    // Null, with the reason in `error`, when no window can be opened.
    static std::unique_ptr<WindowBackend> Open(const std::string& title, bool fullscreen, std::string& error);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    SDL_Renderer* renderer() override { return renderer_; }
    void Present() override;
    float pixelScale() const override;

    SDL_Window* window() const { return window_; }
    bool vsync() const { return vsync_; }
    std::string rendererName() const;
    bool fullscreen() const;
    void ToggleFullscreen();
    std::uint32_t windowId() const;

private:
    WindowBackend() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
};

}  // namespace engine
