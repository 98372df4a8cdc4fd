#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/SurfaceBackend.hpp"
#include "support/TestEngine.hpp"

namespace draw_test {

// Named colours for reading pixels back.
inline constexpr engine::Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// A sprite of one colour, or of a colour per pixel given as rows (top row first).
inline engine::SpriteRef Solid(engine::Color32 c, int w = 10, int h = 10, float ppu = 10) {
    auto s = std::make_shared<engine::Sprite>();
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = ppu;
    s->pixels.assign(static_cast<std::size_t>(w * h), c);
    return s;
}

// A headless engine drawing into a surface, with a camera at the origin that
// shows 50 screen pixels per world unit: world (0,0) is pixel (640,360).
struct DrawFixture : ::testing::Test {
    std::unique_ptr<engine::Engine> engine = testing_support::MakeEngine();
    engine::Renderer* renderer = nullptr;
    engine::Camera* camera = nullptr;

    DrawFixture() {
        renderer = &engine->AddSubsystem<engine::Renderer>(*engine, std::make_unique<engine::SurfaceBackend>());
        camera = &engine->CreateObject("Main Camera").AddComponent<engine::Camera>();
        camera->orthographicSize = 7.2f;
        camera->backgroundColor = engine::Color(kBlack);
    }

    engine::SurfaceBackend& surface() { return static_cast<engine::SurfaceBackend&>(*renderer->backend()); }

    engine::SpriteRenderer& AddSprite(std::string name, engine::SpriteRef sprite, glm::vec2 at, int order = 0,
                                      engine::Transform* parent = nullptr) {
        auto& o = engine->CreateObject(std::move(name), parent);
        o.transform().SetPosition({at, 0.f});
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.sprite = std::move(sprite);
        r.sortingOrder = order;
        return r;
    }

    // Pixel at a world point, after drawing a frame.
    engine::Color32 At(glm::vec2 world) {
        glm::vec2 p = camera->WorldToScreen({world, 0.f});
        return surface().PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    engine::Color32 Pixel(int x, int y) { return surface().PixelAt(x, y); }
    void Draw() { renderer->DrawFrame(); }
};

}  // namespace draw_test

namespace engine {
inline void PrintTo(const Color32& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine
