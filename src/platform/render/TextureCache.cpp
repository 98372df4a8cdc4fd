/*
 * Uploads sprite pixels to SDL textures on demand and owns the results, so callers must not
 * destroy what Get returns. DropUnused frees the textures of expired sprites. The cache has to go
 * before its renderer, because destroying an SDL renderer frees its textures too.
 */
#include "platform/render/TextureCache.hpp"

#include <SDL.h>

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

static SDL_Texture* MakeTexture(SDL_Renderer* renderer, const Sprite& s) {
    // SDL_UpdateTexture reads height rows of width * 4 bytes, so a shorter pixel array would be
    // read past its end.
    if (s.width <= 0 || s.height <= 0 || s.pixels.size() != static_cast<std::size_t>(s.width) * s.height)
        return nullptr;
    // Color32 is laid out r, g, b, a in memory, which is SDL's RGBA32.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, s.pixels.data(), s.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // pixel art stays sharp
    return t;
}

SDL_Texture* TextureCache::Get(const SpriteRef& sprite) {
    if (!sprite) return nullptr;
    auto it = entries_.find(sprite.get());
    if (it != entries_.end()) {
        // For a dead sprite lock() gives null, which cannot equal the non-null argument, so the
        // stale texture is replaced.
        if (it->second.sprite.lock() == sprite) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
    SDL_Texture* t = MakeTexture(renderer_, *sprite);
    // A failed build is stored as null too, so later calls return null without trying again.
    entries_[sprite.get()] = {sprite, t};
    return t;
}

void TextureCache::DropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
