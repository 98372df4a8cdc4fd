/*
 * Pairs an SDL surface with a software renderer that draws into it, and lets callers read single
 * pixels or save the picture as a PNG. The constructor either makes both or throws, so the other
 * methods use them without checking. SavePng gathers the encoded bytes in a string through a
 * custom SDL stream, then writes the file in one go.
 */
#include "platform/render/SurfaceBackend.hpp"

#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/WholeFile.hpp"
#include "platform/render/Screen.hpp"

namespace engine {

SurfaceBackend::SurfaceBackend() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the surface is freed here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SurfaceBackend::~SurfaceBackend() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

// The software renderer draws straight into the surface.
void SurfaceBackend::Present() { SDL_RenderPresent(renderer_); }

Color32 SurfaceBackend::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // Rows are `pitch` bytes apart, which may exceed 4 * width; RGBA32 keeps the bytes in r, g, b,
    // a order on either endianness.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Encoded in memory, then written whole: SDL_image's own file writing does not
// see a full disk, and would leave an empty PNG behind.
bool SurfaceBackend::SavePng(const std::filesystem::path& path, std::string& error) const {
    std::string png;
    SDL_RWops* out = SDL_AllocRW();
    if (!out) {
        error = SDL_GetError();
        return false;
    }
    out->type = SDL_RWOPS_UNKNOWN;
    out->hidden.unknown.data1 = &png;
    out->size = [](SDL_RWops*) -> Sint64 { return -1; };
    out->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * n);
        return n;
    };
    out->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    // The 1 asks SDL_image to close the stream, and the close callback above frees it.
    if (IMG_SavePNG_RW(surface_, out, 1) != 0) {
        error = SDL_GetError();
        return false;
    }
    return WriteWholeFile(path, png, error);
}

}  // namespace engine
