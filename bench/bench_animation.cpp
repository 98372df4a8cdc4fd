// Frame cost of animation: objects whose animator plays a looping walk (a new
// sprite every 0.1 s, a step event each pass) and switches to a one-shot clip
// and back on a trigger now and then.
#include <benchmark/benchmark.h>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

class Walker : public engine::Behaviour {
public:
    // The name must match the event that Controller() puts in the walking clip, since the two are
    // tied only by this string.
    Walker() { Expose("Paso", [this] { ++steps; }); }
    int steps = 0;
};

engine::AnimatorControllerRef Controller() {
    std::vector<engine::SpriteRef> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(std::make_shared<engine::Sprite>());
    auto c = std::make_shared<engine::AnimatorController>();
    c->entry = "Andar";
    // Four frames at 0.1 s make a 0.4 s loop, with the step event at 0.2 s, halfway through each
    // pass.
    c->states["Andar"] = {"andar", frames, 0.1f, true, {{0.2f, "Paso"}}};
    // Played once: 4 x 0.05 s = 0.2 s, about 12 frames at 60 Hz, before the AtEnd transition leads
    // back to the walk.
    c->states["Salto"] = {"salto", frames, 0.05f, false, {}};
    c->transitions = {{engine::AnimatorTransition::Trigger, "Andar", "Salto", "Salto"},
                      {engine::AnimatorTransition::AtEnd, "Salto", "Andar", ""}};
    return c;
}

void BM_Animation(benchmark::State& state) {
    engine::EngineOptions o;
    o.echoLog = false;
    engine::Engine e(std::move(o));
    auto& system = e.AddSubsystem<engine::AnimationSystem>();
    auto controller = Controller();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto& obj = e.CreateObject("walker");
        obj.AddComponent<engine::SpriteRenderer>();
        obj.AddComponent<Walker>();
        auto& a = obj.AddComponent<engine::Animator>();
        a.controller = controller;
        animators.push_back(&a);
    }
    long frame = 0;
    for (auto _ : state) {
        // One animator is triggered per iteration, in rotation: with 100 of them each jumps every
        // 100 frames (about 1.7 s), long after its last jump ended.
        animators[static_cast<std::size_t>(frame++ % state.range(0))]->SetTrigger("Salto");
        // Called directly instead of through a whole engine frame, so the timing covers only this
        // call and the trigger above.
        system.Animation(1.f / 60.f, 1.f / 60.f);
    }
    state.counters["animators"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Animation)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
