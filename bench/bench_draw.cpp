// Drawing cost on the software surface (the headless backend): a frame of N
// sprites, and the collecting and sorting alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/SurfaceBackend.hpp"
#include "platform/render/WorldDrawList.hpp"

namespace {

struct Scene {
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;

    // `count` 16 x 16 sprites spread over the view, a few of them turned or flipped,
    // in a handful of orders, as a busy play scene has them.
    Scene(int count, bool turned) {
        engine::EngineOptions o;
        o.echoLog = false;
        engine = std::make_unique<engine::Engine>(std::move(o));
        renderer = &engine->AddSubsystem<engine::Renderer>(*engine, std::make_unique<engine::SurfaceBackend>());
        engine->CreateObject("Main Camera").AddComponent<engine::Camera>().orthographicSize = 5.f;
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->width = sprite->height = 16;
        for (int i = 0; i < 16 * 16; ++i)
            sprite->pixels.push_back({static_cast<std::uint8_t>(i), 120, 200, static_cast<std::uint8_t>(i % 7 ? 255 : 0)});
        engine::Random& rng = engine->random();
        for (int i = 0; i < count; ++i) {
            auto& obj = engine->CreateObject("sprite");
            obj.transform().SetPosition({rng.Range(-8.f, 8.f), rng.Range(-4.5f, 4.5f), 0.f});
            if (turned) obj.transform().SetEulerAngles({0, 0, rng.Range(0.f, 360.f)});
            auto& r = obj.AddComponent<engine::SpriteRenderer>();
            r.sprite = sprite;
            r.sortingOrder = rng.Range(0, 8);
            r.flipX = rng.Chance(0.5f);
            r.color = engine::Color(1, 1, 1, 1);
        }
    }
};

void BM_DrawSprites(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), false);
    for (auto _ : state) scene.renderer->DrawFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawSprites)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_DrawTurnedSprites(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), true);
    for (auto _ : state) scene.renderer->DrawFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawTurnedSprites)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// What the frame spends before any pixel: finding the drawables and ordering them.
void BM_CollectAndSort(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), false);
    engine::WorldDrawList list;
    for (auto _ : state) {
        list.Collect(scene.engine->scene());
        benchmark::DoNotOptimize(list.items().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectAndSort)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
