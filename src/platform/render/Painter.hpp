#pragma once
#include <vector>

#include <SDL.h>

#include "platform/Color.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/TextureCache.hpp"

namespace engine {

class RenderBackend;

// Draws textured quads through one SDL renderer. Everything is a quad: a local
// rectangle (y up, the sprite's top row at max.y) mapped to logical screen pixels
// by an affine map, so rotation, scale and flips all come from the map.
class Painter {
public:
    explicit Painter(RenderBackend& backend);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    float pixelScale() const;

    void Clear(Color color);

    // A sprite over `local`; no sprite draws a plain rectangle of `tint`. Sliced,
    // the sprite's border keeps its size (`unitsPerPixel` local units per sprite
    // pixel) and the middle stretches. `fill` keeps that share from the left.
    void DrawSprite(const SpriteRef& sprite, const Affine2& toScreen, Rect local, Color tint, bool sliced = false,
                    float unitsPerPixel = 1.f, float fill = 1.f);
    // The share `fill` of the sprite, clockwise from twelve o'clock.
    void DrawRadial(const SpriteRef& sprite, const Affine2& toScreen, Rect local, Color tint, float fill);
    void DrawTexture(SDL_Texture* texture, const Affine2& toScreen, Rect local, Color tint);

    TextureCache& textures() { return textures_; }

private:
    bool OnScreen(const Affine2& toScreen, Rect local) const;
    void Grid(SDL_Texture* texture, const Affine2& toScreen, const float* xs, const float* us, int nx,
              const float* ys, const float* vs, int ny, SDL_Color color);
    void Blits(SDL_Texture* texture, const Affine2& toScreen, const float* xs, const float* us, int nx,
               const float* ys, const float* vs, int ny, SDL_Color color);

    RenderBackend& backend_;
    SDL_Renderer* renderer_;
    TextureCache textures_;
    SDL_Texture* white_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

SDL_Color ToSdl(Color c);

}  // namespace engine
