#pragma once
#include <filesystem>
#include <string>

#include "platform/Color.hpp"
#include "platform/render/RenderBackend.hpp"

struct SDL_Surface;

namespace engine {

// Draws into a surface with SDL's software renderer: no window and no display
// needed (headless runs, screenshots, tests). The surface is of the logical size,
// or of a given output size with the picture fitted and letterboxed in it as a
// window of that size shows it (texts rasterised at that scale).
class SurfaceBackend : public RenderBackend {
public:
    SurfaceBackend();
    SurfaceBackend(int width, int height);
    ~SurfaceBackend() override;
    SurfaceBackend(const SurfaceBackend&) = delete;
    SurfaceBackend& operator=(const SurfaceBackend&) = delete;

    SDL_Renderer* renderer() override { return renderer_; }
    void Present() override;
    float pixelScale() const override;

    SDL_Surface* surface() const { return surface_; }
    Color32 PixelAt(int x, int y) const;   // transparent black outside
    // False, with the reason in `error`, when the file cannot be written.
    bool SavePng(const std::filesystem::path& path, std::string& error) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
