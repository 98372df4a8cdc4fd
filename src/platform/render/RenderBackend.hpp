#pragma once

struct SDL_Renderer;

namespace engine {

// Where frames are drawn: a window on the screen or a surface in memory. Both
// hand out an SDL renderer whose logical size is the game's fixed resolution.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual SDL_Renderer* renderer() = 0;
    virtual void Present() = 0;
    // Output pixels per logical pixel; text is rasterised at this scale to stay crisp.
    virtual float pixelScale() const { return 1.f; }
};

}  // namespace engine
