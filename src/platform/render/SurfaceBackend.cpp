/*
 * Owns a memory surface and the software renderer bound to it. Drawing lands in the surface's
 * pixels, which PixelAt and SavePng then read. If either part cannot be made, the constructor
 * throws.
 */
#include "platform/render/SurfaceBackend.hpp"

#include <stdexcept>

#include <SDL.h>

#include "platform/WholeFile.hpp"
#include "platform/render/PngEncoder.hpp"
#include "platform/render/Screen.hpp"

namespace engine {

SurfaceBackend::SurfaceBackend() : SurfaceBackend(kLogicalWidth, kLogicalHeight) {}

SurfaceBackend::SurfaceBackend(int width, int height) {
    // Bytes lie in R, G, B, A order on every platform, which PixelAt relies on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // Freed by hand, as the destructor does not run when the constructor throws.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    }
    // A 640 by 360 surface gets a scale of 0.5, which pixelScale reports.
    if (width != kLogicalWidth || height != kLogicalHeight)
        SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

float SurfaceBackend::pixelScale() const {
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return sx > 0.f ? sx : 1.f;
}

SurfaceBackend::~SurfaceBackend() {
    // The renderer goes first, as it draws into the surface.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

// The software renderer draws straight into the surface.
void SurfaceBackend::Present() { SDL_RenderPresent(renderer_); }

Color32 SurfaceBackend::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may exceed width * 4.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SurfaceBackend::SavePng(const std::filesystem::path& path, std::string& error) const {
    std::string png;
    // Nothing is written when encoding fails.
    return EncodePng(surface_, png, error) && WriteWholeFile(path, png, error);
}

}  // namespace engine
