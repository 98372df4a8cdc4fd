#include "platform/render/PngEncoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

// In memory, to be written whole: SDL_image's own file writing does not see a
// full disk, and would leave an empty PNG behind.
bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error) {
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
    if (IMG_SavePNG_RW(surface, out, 1) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
