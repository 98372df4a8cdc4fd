#pragma once
#include <memory>
#include <unordered_map>

#include "platform/render/Sprite.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// One texture per sprite, made on first use. Sprites are immutable once shared,
// so the pointer is the key; a weak reference tells a freed sprite from a new
// one that happens to get the same address.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Texture* Get(const SpriteRef& sprite);   // null for an empty sprite
    void DropUnused();                           // textures of sprites nobody holds
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace engine
