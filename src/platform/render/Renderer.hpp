#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Subsystem.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/WorldDrawList.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

struct Affine2;
class Component;
class Engine;
class FontLibrary;
class Painter;
class RenderBackend;
class SpriteRenderer;
class TextureCache;
class UIDrawer;
class VisualEffect;

// The drawing subsystem. A frame is drawn in this order:
//  1. the background colour of the main camera (black without one);
//  2. the world as the main camera sees it: sprite renderers and the particles of
//     visual effects, back to front as WorldDrawList orders them; then the
//     highlights of renderers that ask for them (highlightOnTop), in that order;
//  3. the user interface over it: every root object named "Canvas", as UILayout
//     orders its elements;
//  4. the engine's overlay (an advert) over everything, laid out the same way.
// It also moves the particles of playing effects, in scaled time, in the
// animation phase. Without a backend it draws nothing each frame (a headless
// run) but can still save screenshots.
class Renderer : public Subsystem {
public:
    Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    void Animation(float scaledDt, float unscaledDt) override;
    void Draw() override;               // draws and shows a frame, when there is a backend
    void SceneUnloaded() override;      // frees the textures of sprites nobody holds

    // Draws a frame into the backend without showing it (tests read the pixels).
    void DrawFrame();
    // Draws a frame of the logical size into a PNG file; false, with the reason, if it fails.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

    RenderBackend* backend() const { return backend_.get(); }
    // How big a Text (or field) was drawn in the last frame, in its own UI pixels (0: not drawn).
    glm::vec2 TextSize(const Component& text) const;
    TextureCache* textures() const;   // of the backend; none without one
    const WorldDrawList& lastWorld() const { return world_; }

    // Effects ask to be moved while they have particles.
    void Track(VisualEffect& effect);

    // A camera shake that lives in the drawing alone: the world is drawn moved by
    // up to `pixels` (fading to nothing over `seconds` of real time), the camera,
    // pointers and everything the run decides are left as they are. A stronger
    // shake replaces a weaker one; switched off, none starts.
    void Shake(float pixels, float seconds);
    bool shakeEnabled = true;
    // Reduced motion: sprites with a calm look (Sprite::calm) are drawn with it.
    // Drawing only: clips, their timing and their events run as ever.
    bool calmEnabled = false;
    glm::vec2 shakeOffset() const;   // where the world is drawn from now

private:
    struct Target;
    void DrawInto(Target& target);
    void DrawSprite(Painter& painter, const SpriteRenderer& r, const Sprite& s, const SpriteRef& ref,
                    const Affine2& camera);
    void DrawParticles(Painter& painter, const VisualEffect& fx, const Affine2& camera);

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<Target> target_;
    WorldDrawList world_;
    UILayout ui_;
    std::vector<const SpriteRenderer*> highlights_;
    std::vector<std::weak_ptr<Component>> effects_, newcomers_;
    int framesSincePrune_ = 0;
    float shakePixels_ = 0, shakeSeconds_ = 0, shakeLeft_ = 0, shakeClock_ = 0;
    static constexpr int kPruneEvery = 600;
};

}  // namespace engine
