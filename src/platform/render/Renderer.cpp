/*
 * Draws the scene and the overlay, and keeps the state that changes between frames: effects and
 * the camera shake. Animation advances that state; Draw, DrawFrame and SaveScreenshot all go
 * through DrawInto, which only reads it, so an extra picture does not move the effects on. The
 * world and layout lists are shared by these calls, while textures stay with the Target they were
 * made for.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/SurfaceBackend.hpp"
#include "platform/render/VisualEffect.hpp"
#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/UIDrawer.hpp"

namespace engine {

// What draws into one SDL renderer; textures belong to it.
struct Renderer::Target {
    Target(RenderBackend& backend, FontLibrary& fonts) : painter(backend), ui(painter, fonts) {}
    Painter painter;
    UIDrawer ui;
};

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)), fonts_(std::make_unique<FontLibrary>(engine.log())) {
    if (backend_) target_ = std::make_unique<Target>(*backend_, *fonts_);
}

// Defaulted here, where Target and FontLibrary are complete types. The target is destroyed before
// the fonts and backend it refers to, as members go in reverse order.
Renderer::~Renderer() = default;

// Kept aside until the next update, so an effect played while effects are being
// moved never changes the list being walked.
void Renderer::Track(VisualEffect& effect) { newcomers_.push_back(effect.weak_from_this()); }

void Renderer::Shake(float pixels, float seconds) {
    if (!shakeEnabled || pixels <= 0 || seconds <= 0) return;
    // What is left of the running shake: 10 pixels over 1 s with 0.4 s to go is 4, so a new shake
    // of 3 is dropped and one of 5 takes over.
    const float now = shakeSeconds_ > 0 ? shakePixels_ * shakeLeft_ / shakeSeconds_ : 0.f;
    if (pixels < now) return;
    shakePixels_ = pixels;
    shakeSeconds_ = shakeLeft_ = seconds;
}

// Two sines of unrelated frequencies: a shake that looks random without drawing
// from the run's generator.
glm::vec2 Renderer::shakeOffset() const {
    if (shakeLeft_ <= 0 || shakeSeconds_ <= 0) return glm::vec2(0.f);
    const float a = shakePixels_ * shakeLeft_ / shakeSeconds_;
    return {a * std::sin(shakeClock_ * 71.f), a * std::sin(shakeClock_ * 53.f + 1.3f)};
}

void Renderer::Animation(float scaledDt, float unscaledDt) {
    shakeClock_ += unscaledDt;
    if (shakeLeft_ > 0) shakeLeft_ = std::max(0.f, shakeLeft_ - unscaledDt);
    // Switching shakes off also ends one already running.
    if (!shakeEnabled) shakeLeft_ = 0;
    for (auto& n : newcomers_) {
        // Compares owners, so expired references need no lock. An effect played again while still
        // listed is not added twice, or it would advance twice per update.
        auto same = [&](const std::weak_ptr<Component>& w) { return !w.owner_before(n) && !n.owner_before(w); };
        if (std::none_of(effects_.begin(), effects_.end(), same)) effects_.push_back(std::move(n));
    }
    newcomers_.clear();
    // Switched-off effects hold still; finished or destroyed ones are let go.
    std::erase_if(effects_, [&](const std::weak_ptr<Component>& w) {
        auto c = w.lock();
        if (!c || c->destroyRequested()) return true;
        auto& fx = static_cast<VisualEffect&>(*c);
        if (fx.isActiveAndEnabled()) fx.Advance(scaledDt);
        // One still waiting for its automatic first play is kept even with nothing to show;
        // Advance starts it once it is active.
        return !fx.isPlaying() && !(fx.playOnCreate && !fx.autoPlayed());
    });
}

void Renderer::Draw() {
    if (!target_) return;
    DrawInto(*target_);
    backend_->Present();
    // Sprites made during play (floating points, say) come and go; their textures should too.
    if (++framesSincePrune_ >= kPruneEvery) SceneUnloaded();
}

void Renderer::DrawFrame() {
    if (target_) DrawInto(*target_);
}

TextureCache* Renderer::textures() const { return target_ ? &target_->painter.textures() : nullptr; }

void Renderer::SceneUnloaded() {
    framesSincePrune_ = 0;
    if (!target_) return;
    target_->painter.textures().DropUnused();
    target_->ui.DropUnused();
}

glm::vec2 Renderer::TextSize(const Component& text) const {
    return target_ ? target_->ui.TextSize(text) : glm::vec2(0.f);
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
    try {
        SurfaceBackend surface;
        // A target of its own, since a texture works only with the SDL renderer that made it. This
        // needs no backend.
        Target target(surface, *fonts_);
        DrawInto(target);
        return surface.SavePng(path, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// The transform as a map of the drawing plane: the scaled x and y axes are turned in 3D, then lose
// their z, so a tilt out of the plane foreshortens the sprite.
static Affine2 PlaneOf(const Transform& t) {
    glm::quat q = t.rotation();
    glm::vec3 s = t.lossyScale();
    return {glm::vec2(t.position()), glm::vec2(q * glm::vec3(s.x, 0.f, 0.f)), glm::vec2(q * glm::vec3(0.f, s.y, 0.f))};
}

void Renderer::DrawSprite(Painter& painter, const SpriteRenderer& r, const Sprite& s, const SpriteRef& ref,
                          const Affine2& camera) {
    Affine2 m = camera * PlaneOf(r.transform());
    if (r.flipX) m.x = -m.x;   // mirrored about the pivot
    if (r.flipY) m.y = -m.y;
    const bool sliced = r.drawMode == SpriteDrawMode::Sliced;
    glm::vec2 size = sliced ? r.size : s.worldSize();
    // Puts the pivot at the local origin: size 2 by 4 with pivot (0.5, 0) runs from (-1, 0) to (1,
    // 4).
    Rect local{-s.pivot * size, (glm::vec2(1.f) - s.pivot) * size};
    painter.DrawSprite(ref, m, local, r.color, sliced, 1.f / s.pixelsPerUnit);
}

void Renderer::DrawParticles(Painter& painter, const VisualEffect& fx, const Affine2& camera) {
    for (const auto& p : fx.particles) {
        Color c = p.color;
        // Fades evenly with age: 0.5 s into a life of 2 s leaves 0.75 of the alpha.
        c.a *= 1.f - std::clamp(p.age / p.life, 0.f, 1.f);
        glm::vec2 half(p.size * 0.5f);
        painter.DrawSprite(nullptr, camera, {p.position - half, p.position + half}, c);
    }
}

void Renderer::DrawInto(Target& target) {
    Painter& painter = target.painter;
    const Camera* camera = Camera::Main(engine_.scene());
    painter.Clear(camera ? camera->backgroundColor : Color(0, 0, 0, 1));
    if (camera) {
        Affine2 view = camera->worldToScreen();
        // Added to the finished map, so the shift is in screen pixels whatever the zoom.
        view.origin += shakeOffset();
        world_.Collect(engine_.scene());
        highlights_.clear();
        for (Component* item : world_.items()) {
            if (auto* r = dynamic_cast<SpriteRenderer*>(item)) {
                const SpriteRef& shown = calmEnabled && r->sprite->calm ? r->sprite->calm : r->sprite;
                DrawSprite(painter, *r, *shown, shown, view);
                if (r->highlightOnTop && r->sprite->highlight) highlights_.push_back(r);
            } else if (auto* fx = dynamic_cast<VisualEffect*>(item)) {
                DrawParticles(painter, *fx, view);
            }
        }
        for (const SpriteRenderer* r : highlights_) DrawSprite(painter, *r, *r->sprite->highlight, r->sprite->highlight, view);
    }
    // One layout serves both, so the scene's must be drawn before the overlay's is built.
    ui_.Build(engine_.scene());
    target.ui.Draw(ui_, engine_.time().unscaledTime);
    ui_.Build(engine_.overlay());
    target.ui.Draw(ui_, engine_.time().unscaledTime);
}

}  // namespace engine
