/*
 * Opens an SDL window with a renderer that shows the game at a fixed logical size, and keeps the
 * two in step as the window changes. Open builds the object in stages and hands it over only when
 * both window and renderer exist, so the other methods use the two pointers without checking them.
 * Full-screen state is read from SDL's window flags on each call rather than stored, while vsync
 * is cached from what the renderer reports.
 */
#include "platform/render/WindowBackend.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/render/Screen.hpp"

namespace engine {

namespace {

// A remembered place is used only while its top left, and a strip of the title
// bar beside it, is on a display that is there now.
bool OnSomeDisplay(int x, int y) {
    // The point and 40 units right and down of it must lie on one display: with a display from 0
    // to 1920, x = 1880 passes and 1881 does not.
    constexpr int kMargen = 40;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) != 0) continue;
        if (x >= d.x && y >= d.y && x + kMargen <= d.x + d.w && y + kMargen <= d.y + d.h) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Open(const std::string& title, Look look, std::string& error) {
    std::unique_ptr<WindowBackend> w(new WindowBackend());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (look.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Both coordinates are needed; with one missing or off every display, the window is centred on
    // both axes.
    const bool sitio = look.x && look.y && OnSomeDisplay(*look.x, *look.y);
    w->window_ = SDL_CreateWindow(title.c_str(), sitio ? *look.x : SDL_WINDOWPOS_CENTERED,
                                  sitio ? *look.y : SDL_WINDOWPOS_CENTERED,
                                  std::max(look.width, kLogicalWidth / 4), std::max(look.height, kLogicalHeight / 4),
                                  flags);
    // Returning null here or below destroys the half-built object, whose destructor frees whatever
    // was already made.
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, kLogicalWidth / 4, kLogicalHeight / 4);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1,
                                      SDL_RENDERER_ACCELERATED | (look.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // The fallback asks for no vsync, so look.vsync may go unmet; vsync_ is therefore read back
    // from the renderer below.
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Letterboxing, and mouse positions reported in logical pixels.
    SDL_RenderSetLogicalSize(w->renderer_, kLogicalWidth, kLogicalHeight);
    // SDL's default for fills and lines ignores alpha; blending lets translucent colours show what
    // is beneath.
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

// The renderer draws into the window, so it goes first; either pointer is null when Open stopped
// early.
WindowBackend::~WindowBackend() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void WindowBackend::Present() { SDL_RenderPresent(renderer_); }

// Output pixels per logical pixel. Letterboxing scales both axes alike, so sx stands for both, and
// the fallback of 1 keeps the result above zero.
float WindowBackend::pixelScale() const {
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return sx > 0.f ? sx : 1.f;
}

bool WindowBackend::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void WindowBackend::ToggleFullscreen() { SetFullscreen(!fullscreen()); }

void WindowBackend::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Refit();
}

void WindowBackend::Refit() { SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight); }

void WindowBackend::windowedPosition(int& x, int& y) const { SDL_GetWindowPosition(window_, &x, &y); }

// When the renderer refuses, vsync_ keeps its previous value; otherwise it takes what the renderer
// now reports, not what was asked.
void WindowBackend::SetVSync(bool on) {
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void WindowBackend::windowedSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

std::string WindowBackend::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

std::uint32_t WindowBackend::windowId() const { return SDL_GetWindowID(window_); }

}  // namespace engine
