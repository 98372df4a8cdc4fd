#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/RenderBackend.hpp"

struct SDL_Window;

namespace engine {

// A resizable, high-DPI aware window showing the logical resolution scaled and
// letterboxed. Needs SDL's video subsystem to be initialised.
class WindowBackend : public RenderBackend {
public:
    // Null, with the reason in `error`, when no window can be opened.
    struct Look {
        bool fullscreen = false;
        int width = 1280, height = 720;  // the window's size when not full screen
        bool vsync = true;               // present at the display's rate (else the caller limits the rate)
        std::optional<int> x, y;         // where it was last; centred when unknown or on no display
    };
    static std::unique_ptr<WindowBackend> Open(const std::string& title, Look look, std::string& error);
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
    void SetFullscreen(bool on);
    void SetVSync(bool on);              // as far as the renderer allows; vsync() tells
    void windowedSize(int& width, int& height) const;
    void windowedPosition(int& x, int& y) const;
    // Fits the logical picture to the window's drawable size as it is now. SDL
    // does it on the size events it sees; after full screen from a resized
    // window some window managers leave it at the old size (the picture cropped).
    void Refit();
    std::uint32_t windowId() const;

private:
    WindowBackend() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
};

}  // namespace engine
